/*
 * Reads a zip package with minizip and writes either one named entry or the whole archive to disk.
 * Both ways open the package through the same file hook and end in the same writer, which replaces
 * the destination and copies the data in pieces. A full unpack walks the archive twice: once to
 * compare the declared sizes with the free space, then again to check each name, create its
 * folders and write it. The first failure ends the second walk, and files written before it stay,
 * so callers must go by the result.
 */
#include "package_reader.h"

#include <windows.h>

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unzip.h>

#include "file_system.h"
#include "tool_folder.h"
#include "windows_file_name.h"

/* ENTRY_NAME_SIZE includes the terminator, so entry names of up to 1023 bytes are accepted. */
enum { PIECE_SIZE = 8192, ENTRY_NAME_SIZE = 1024 };

static const char gp_szIgnoredFolder[] = "__MACOSX";

/* minizip opens the package through raskett's file system, so that Windows paths work. */
static voidpf ZCALLBACK updateKestro_PackageOpenFile(voidpf opaque, const void* filename,
                                                     int mode) {
    (void)opaque;
    /* The package is only ever read: a request to write or create is refused. */
    if (filename == NULL ||
        (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return NULL;
    }
    return starter_open_file(filename, "rb");
}

static unzFile updateKestro_PackageOpen(const char* package) {
    zlib_filefunc64_def functions;
    /* The defaults are filled in first and only the opening is replaced. The remaining default
       callbacks work on a FILE pointer, so the hook must return one. */
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = updateKestro_PackageOpenFile;
    return unzOpen2_64(package, &functions);
}

/* Writes the data of the current entry to `destination` in pieces; its data check is
 * verified when the entry is closed. */
static tPackageResult updateKestro_PackageWriteCurrent(unzFile zip, const char* destination,
                                                       unsigned long dosDate) {
    char piece[PIECE_SIZE];
    tPackageResult result = PACKAGE_OK;
    FILE* file;
    int read;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return PACKAGE_DAMAGED;
    }
    /* Whatever has the name is removed instead of overwritten; opening a link for writing would
       change its target. A folder in this place cannot be removed as a file and ends in
       PACKAGE_WRITE_FAILED. */
    if (starter_entry_kind_of(destination) != STARTER_ENTRY_MISSING &&
        starter_remove_file(destination) != 0) {
        printf("error removing %s - error = %lu\n", destination, starter_last_error());
        unzCloseCurrentFile(zip);
        return PACKAGE_WRITE_FAILED;
    }
    file = starter_open_file(destination, "wb");
    if (file == NULL) {
        printf("error opening %s\n", destination);
        unzCloseCurrentFile(zip);
        return PACKAGE_WRITE_FAILED;
    }
    /* The read returns a byte count, 0 at the end and a negative number on an error. After a
       failed write the loop leaves with a positive count, so the test below does not turn the
       result into PACKAGE_DAMAGED. */
    while ((read = unzReadCurrentFile(zip, piece, sizeof piece)) > 0) {
        if (fwrite(piece, 1, (size_t)read, file) != (size_t)read) {
            printf("error in writing extracted file\n");
            result = PACKAGE_WRITE_FAILED;
            break;
        }
    }
    if (read < 0) {
        printf("error %d with zipfile in unzReadCurrentFile\n", read);
        result = PACKAGE_DAMAGED;
    }
    /* Buffered data may reach the disk only now, so a full disk can show up here first. The file
       must also be closed before its date is set, since a late flush would change the date again.
       An earlier error keeps its place as the result. */
    if (fclose(file) != 0 && result == PACKAGE_OK) {
        printf("error in writing extracted file\n");
        result = PACKAGE_WRITE_FAILED;
    }
    /* minizip compares the checksum here once all data has been read. By then the file is complete
       on disk, and it stays there when the check fails. */
    if (unzCloseCurrentFile(zip) != UNZ_OK && result == PACKAGE_OK) {
        printf("error in the data check of %s\n", destination);
        result = PACKAGE_DAMAGED;
    }
    /* A date is not part of the tool: a file that keeps its own still counts as written. */
    if (result == PACKAGE_OK &&
        _updateKestro_change_file_date(destination, (uint32_t)dosDate) != 0) {
        printf("the date of %s cannot be set\n", destination);
    }
    return result;
}

tPackageResult updateKestro_PackageExtractEntry(const char* package, const char* entryName,
                                                const char* destination) {
    unz_file_info64 info;
    tPackageResult result;
    unzFile zip = updateKestro_PackageOpen(package);
    if (zip == NULL) {
        return PACKAGE_MISSING;
    }
    /* The 1 asks for a case-sensitive comparison, so "Tool.exe" does not find "tool.exe". */
    if (unzLocateFile(zip, entryName, 1) != UNZ_OK) {
        result = PACKAGE_INCOMPLETE;
    } else if (unzGetCurrentFileInfo64(zip, &info, NULL, 0, NULL, 0, NULL, 0) != UNZ_OK) {
        result = PACKAGE_DAMAGED;
    } else {
        result = updateKestro_PackageWriteCurrent(zip, destination, info.dosDate);
    }
    unzClose(zip);
    return result;
}

static int updateKestro_IsSeparator(char c) {
    return c == '/' || c == '\\';
}

/* An entry name stays below the destination: not rooted, no "..", and, as Windows writes it,
 * no drive or stream (":"), no device and no other entry's file. */
static int updateKestro_EntryNameIsSafe(const char* name) {
    const char* part = name;
    /* Refusing the empty name here also lets updateKestro_PackageUnpackCurrent look at the last
       character of a name without a check of its own. */
    if (name[0] == '\0' || updateKestro_IsSeparator(name[0]) ||
        !windows_entry_name_is_plain(name, strlen(name))) {
        return 0;
    }
    while (*part != '\0') {
        size_t length = 0;
        while (part[length] != '\0' && !updateKestro_IsSeparator(part[length])) {
            ++length;
        }
        /* Only a whole part of two dots climbs: "a/../b" is refused, while this test lets "a/..b"
           pass because that part has three characters. Both kinds of slash end a part, so "a\..\b"
           is caught too. */
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            return 0;
        }
        part += length;
        if (*part != '\0') {
            ++part;
        }
    }
    return 1;
}

/* Creates every folder of `path` after its first `keep` characters (the destination folder);
 * with `last` also `path` itself. */
static int updateKestro_MakeFolders(char* path, size_t keep, int last) {
    char* at;
    /* With "C:/T/a/b.txt" and keep 4, the scan starts at "a", behind the joining slash. At the
       next slash the path is cut to "C:/T/a", created and joined again. The slash is also put back
       on failure, so the caller can print the full path. The destination folder itself is not
       created here. A link in place of a folder makes starter_make_folder fail, so nothing is
       written through it. */
    for (at = path + keep + 1; *at != '\0'; ++at) {
        if (*at == '/') {
            *at = '\0';
            if (starter_make_folder(path) != 0) {
                *at = '/';
                return -1;
            }
            *at = '/';
        }
    }
    return last ? starter_make_folder(path) : 0;
}

/* Writes the current entry below `folder`. */
static tPackageResult updateKestro_PackageUnpackCurrent(unzFile zip, const char* folder,
                                                        const char* requiredEntry,
                                                        int* foundRequired) {
    char name[ENTRY_NAME_SIZE];
    char path[MAX_PATH];
    unz_file_info64 info;
    size_t nameLength;
    int length;
    char* at;
    /* minizip does not terminate a name that fills the buffer, so the size test must pass before
       name is used as a string. */
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, NULL, 0, NULL, 0) != UNZ_OK ||
        info.size_filename >= sizeof name) {
        return PACKAGE_DAMAGED;
    }
    /* Such entries are skipped before their names are checked, so they cannot stop the unpacking. */
    if (strstr(name, gp_szIgnoredFolder) != NULL) {
        return PACKAGE_OK;
    }
    if (!updateKestro_EntryNameIsSafe(name)) {
        printf("entry refused, it names no file of its own inside the install folder: %s\n", name);
        return PACKAGE_HOSTILE;
    }
    length = snprintf(path, sizeof path, "%s/%s", folder, name);
    if (length < 0 || (size_t)length >= sizeof path) {
        printf("entry path too long: %s\n", name);
        return PACKAGE_WRITE_FAILED;
    }
    /* Only path is changed. name keeps its own separators and is compared as it stands with the
       required entry below. */
    for (at = path; *at != '\0'; ++at) {
        if (*at == '\\') {
            *at = '/';
        }
    }
    nameLength = strlen(name);
    /* A trailing separator marks a folder entry, which has no data to write. For "bin/" the last
       character of path is cut off, and every remaining part is created, "bin" included. */
    if (updateKestro_IsSeparator(name[nameLength - 1])) {
        path[length - 1] = '\0';
        return updateKestro_MakeFolders(path, strlen(folder), 1) == 0 ? PACKAGE_OK
                                                                      : PACKAGE_WRITE_FAILED;
    }
    if (updateKestro_MakeFolders(path, strlen(folder), 0) != 0) {
        printf("error creating the folders of %s\n", path);
        return PACKAGE_WRITE_FAILED;
    }
    /* The mark is set before the data is written. That is enough, because the caller looks at it
       only when every entry succeeded. */
    if (strcmp(name, requiredEntry) == 0) {
        *foundRequired = 1;
    }
    return updateKestro_PackageWriteCurrent(zip, path, info.dosDate);
}

/* Whether the files of the package fit the free space of the disk that holds `folder`: minizip
 * stops every entry at its declared size, so the declared sizes bound what is written. 1 also
 * when the space cannot be told, or when the package's directory cannot be walked: the unpacking
 * then reports the damage where it meets it. */
static int updateKestro_PackageFits(unzFile zip, const char* folder) {
    unsigned long long declared = 0;
    ULARGE_INTEGER available;
    char name[ENTRY_NAME_SIZE];
    unz_file_info64 info;
    int step;
    for (step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        size_t length;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, NULL, 0, NULL, 0) != UNZ_OK ||
            info.size_filename >= sizeof name) {
            return 1;
        }
        length = strlen(name);
        /* Leaves out what the unpacking does not write as a file: folder entries and ignored
           names. */
        if (length == 0 || updateKestro_IsSeparator(name[length - 1]) ||
            strstr(name, gp_szIgnoredFolder) != NULL) {
            continue;
        }
        /* Stops at the largest value instead of wrapping round; a wrapped sum would be small and
           let a huge package through. */
        declared = info.uncompressed_size > ULLONG_MAX - declared
                       ? ULLONG_MAX
                       : declared + info.uncompressed_size;
    }
    /* The free space is the amount available to the calling user, which a quota can make smaller
       than the disk's. Existing files that will be replaced are not counted as room. */
    if (step != UNZ_END_OF_LIST_OF_FILE || !GetDiskFreeSpaceExA(folder, &available, NULL, NULL) ||
        declared <= available.QuadPart) {
        return 1;
    }
    printf("no room for the package: %llu bytes, %llu free\n", declared,
           (unsigned long long)available.QuadPart);
    return 0;
}

tPackageResult updateKestro_PackageUnpack(const char* package, const char* folder,
                                          const char* requiredEntry) {
    tPackageResult result = PACKAGE_OK;
    int foundRequired = 0;
    int step;
    unzFile zip = updateKestro_PackageOpen(package);
    if (zip == NULL) {
        printf("do_extractTargerFolder : zip file isn't exist\n");
        return PACKAGE_MISSING;
    }
    if (!updateKestro_PackageFits(zip, folder)) {
        unzClose(zip);
        return PACKAGE_WRITE_FAILED;
    }
    /* The size check left the archive at its end, so the walk starts again from the first entry. */
    for (step = unzGoToFirstFile(zip); step == UNZ_OK && result == PACKAGE_OK;
         step = unzGoToNextFile(zip)) {
        result = updateKestro_PackageUnpackCurrent(zip, folder, requiredEntry, &foundRequired);
    }
    /* A walk that ended for another reason than the end of the list met a broken directory, though
       each entry so far was written. */
    if (result == PACKAGE_OK && step != UNZ_END_OF_LIST_OF_FILE) {
        result = PACKAGE_DAMAGED;
    }
    unzClose(zip);
    /* Reported only when nothing else failed, so a more exact error is not hidden. */
    if (result == PACKAGE_OK && !foundRequired) {
        result = PACKAGE_INCOMPLETE;
    }
    return result;
}
