/* The file system of raskett: the Win32 calls, and the C runtime for buffered files. */
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "file_system.h"

/* FindFirstFileA opens the search and delivers the first name in one call, so that name has to
   wait in data until starter_next_name asks for it. */
struct starter_folder {
    HANDLE find;
    WIN32_FIND_DATAA data;
    int pending; /* data holds a name not handed out yet */
};

static int starter_result(BOOL done) {
    return done ? 0 : -1;
}

FILE* starter_open_file(const char* path, const char* mode) {
    return fopen(path, mode);
}

int starter_is_regular_file(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

starter_entry_kind starter_entry_kind_of(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return STARTER_ENTRY_MISSING;
    }
    /* This test must come before the folder test: a junction carries both attributes and would
       otherwise be reported as an ordinary folder. */
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return STARTER_ENTRY_LINK;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? STARTER_ENTRY_FOLDER : STARTER_ENTRY_FILE;
}

int starter_make_folder(const char* path) {
    if (CreateDirectoryA(path, NULL)) {
        return 0;
    }
    /* The error also appears when a file has the name. A junction is reported as a link, so it
       fails here as well. */
    return GetLastError() == ERROR_ALREADY_EXISTS &&
                   starter_entry_kind_of(path) == STARTER_ENTRY_FOLDER
               ? 0
               : -1;
}

int starter_remove_file(const char* path) {
    return starter_result(DeleteFileA(path));
}

int starter_remove_folder(const char* path) {
    return starter_result(RemoveDirectoryA(path));
}

/* A junction or folder link is removed as a folder, a file link as a file; neither call
 * touches the target. */
int starter_remove_link(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return starter_result(RemoveDirectoryA(path));
    }
    return starter_result(DeleteFileA(path));
}

int starter_rename(const char* from, const char* to) {
    return starter_result(MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING));
}

starter_folder* starter_open_folder(const char* path) {
    char pattern[MAX_PATH];
    starter_folder* folder;
    const int length = snprintf(pattern, sizeof pattern, "%s/*", path);
    /* snprintf returns the length it needed, without the terminator. With MAX_PATH at 260, a
       folder path of 257 characters gives 259 and fits; one of 258 gives 260 and is refused
       instead of being searched under a cut name. */
    if (length < 0 || (size_t)length >= sizeof pattern) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return NULL;
    }
    folder = malloc(sizeof *folder);
    if (folder == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    folder->find = FindFirstFileA(pattern, &folder->data);
    if (folder->find == INVALID_HANDLE_VALUE) {
        free(folder);
        return NULL;
    }
    folder->pending = 1;
    return folder;
}

const char* starter_next_name(starter_folder* folder) {
    /* While pending is set the search is not advanced, so the first name is not lost. With ".",
       ".." and "a" in the folder, the first call skips two names and returns "a". */
    while (folder->pending || FindNextFileA(folder->find, &folder->data)) {
        folder->pending = 0;
        if (strcmp(folder->data.cFileName, ".") != 0 && strcmp(folder->data.cFileName, "..") != 0) {
            return folder->data.cFileName;
        }
    }
    return NULL;
}

void starter_close_folder(starter_folder* folder) {
    FindClose(folder->find);
    free(folder);
}

/* The value belongs to the calling thread and later Win32 calls may replace it, so read it right
   after the failure. */
unsigned long starter_last_error(void) {
    return GetLastError();
}
