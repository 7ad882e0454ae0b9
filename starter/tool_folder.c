/*
 * Checks for a file, deletes a tree and sets a file's time. Deletion is a mutual recursion:
 * _updateKestro_recursiveDelete lists a folder and hands each name to updateKestro_DeleteChild,
 * which calls back for subfolders. A child that fails does not stop its siblings; the failure
 * travels up in the result.
 */
#include "tool_folder.h"

#include <windows.h>

#include <stdio.h>

#include "file_system.h"

int _updateKestro_FileIsExist(const char* path) {
    return starter_is_regular_file(path);
}

/* The kind is looked up before anything is removed, so a link is not descended into. A child that
   is already gone counts as deleted. */
static int updateKestro_DeleteChild(const char* path, const char* name) {
    char child[MAX_PATH];
    const int length = snprintf(child, sizeof child, "%s/%s", path, name);
    /* snprintf returns the length the whole path needs, so a value of MAX_PATH or more means
       `child` was cut and may name another entry. */
    if (length < 0 || (size_t)length >= sizeof child) {
        printf("path too long, not deleted: %s/%s\n", path, name);
        return -1;
    }
    switch (starter_entry_kind_of(child)) {
        case STARTER_ENTRY_FOLDER:
            printf("%s directory\n", child);
            return _updateKestro_recursiveDelete(child);
        case STARTER_ENTRY_LINK:
            printf("%s link\n", child);
            return starter_remove_link(child);
        case STARTER_ENTRY_MISSING:
            return 0;
        default:
            printf("%s file\n", child);
            return starter_remove_file(child);
    }
}

int _updateKestro_recursiveDelete(const char* path) {
    starter_folder* folder;
    const char* name;
    int result = 0;
    switch (starter_entry_kind_of(path)) {
        case STARTER_ENTRY_MISSING:
            return 0;
        case STARTER_ENTRY_LINK:
            return starter_remove_link(path);
        case STARTER_ENTRY_FOLDER:
            break;
        default:
            return starter_remove_file(path);
    }
    folder = starter_open_folder(path);
    if (folder == NULL) {
        printf("Couldn't open the directory - error = %lu\n", starter_last_error());
    } else {
        while ((name = starter_next_name(folder)) != NULL) {
            if (updateKestro_DeleteChild(path, name) != 0) {
                result = -1;
            }
        }
        starter_close_folder(folder);
    }
    return starter_remove_folder(path) == 0 ? result : -1;
}

int _updateKestro_change_file_date(const char* path, uint32_t dosDateTime) {
    FILETIME local;
    FILETIME utc;
    BOOL done;
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    /* The chain stops at the first failure, so SetFileTime does not run with an unset `utc`. For
       0x5A216000 the date word is 0x5A21 and the time word 0x6000. */
    done = DosDateTimeToFileTime((WORD)(dosDateTime >> 16), (WORD)dosDateTime, &local) &&
           LocalFileTimeToFileTime(&local, &utc) && SetFileTime(file, &utc, NULL, &utc);
    CloseHandle(file);
    return done ? 0 : -1;
}
