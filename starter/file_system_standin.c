/* The file system of raskett on a host with the Win32 stand-ins: Windows paths are mapped to
 * the simulated machine's folders, then handled with the host's calls. */
#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_system.h"
#include "kestro_win32/host_paths.h"

/* Holds only the host's directory stream. starter_open_folder allocates it and
   starter_close_folder must release both the stream and this block. */
struct starter_folder {
    DIR* dir;
};

/* Fills the caller's buffer, which must hold PATH_MAX bytes. A path that cannot be mapped sets
   errno to ENOENT, so starter_last_error reports it like a missing file. */
static int _starter_host_path(const char* path, char* hostPath) {
    if (!kestro_win32_host_path(path, hostPath, PATH_MAX)) {
        errno = ENOENT;
        return 0;
    }
    return 1;
}

static int _starter_result(int status) {
    return status == 0 ? 0 : -1;
}

FILE* starter_open_file(const char* path, const char* mode) {
    char hostPath[PATH_MAX];
    return _starter_host_path(path, hostPath) ? fopen(hostPath, mode) : NULL;
}

int starter_is_regular_file(const char* path) {
    char hostPath[PATH_MAX];
    struct stat status;
    return _starter_host_path(path, hostPath) && stat(hostPath, &status) == 0 &&
           S_ISREG(status.st_mode);
}

starter_entry_kind starter_entry_kind_of(const char* path) {
    char hostPath[PATH_MAX];
    struct stat status;
    /* lstat looks at the link itself, so a link whose target is gone is still reported as a link.
       An lstat failure for whatever reason, denied access included, reads as missing. */
    if (!_starter_host_path(path, hostPath) || lstat(hostPath, &status) != 0) {
        return STARTER_ENTRY_MISSING;
    }
    if (S_ISLNK(status.st_mode)) {
        return STARTER_ENTRY_LINK;
    }
    if (S_ISDIR(status.st_mode)) {
        return STARTER_ENTRY_FOLDER;
    }
    return S_ISREG(status.st_mode) ? STARTER_ENTRY_FILE : STARTER_ENTRY_OTHER;
}

int starter_make_folder(const char* path) {
    char hostPath[PATH_MAX];
    struct stat status;
    if (!_starter_host_path(path, hostPath)) {
        return -1;
    }
    if (mkdir(hostPath, 0755) == 0) {
        return 0;
    }
    /* EEXIST also comes back when a file or a link has the name. Only a real folder counts as
       success: lstat makes a link to a folder fail here. */
    return errno == EEXIST && lstat(hostPath, &status) == 0 && S_ISDIR(status.st_mode) ? 0 : -1;
}

int starter_remove_file(const char* path) {
    char hostPath[PATH_MAX];
    return _starter_host_path(path, hostPath) ? _starter_result(unlink(hostPath)) : -1;
}

int starter_remove_folder(const char* path) {
    char hostPath[PATH_MAX];
    return _starter_host_path(path, hostPath) ? _starter_result(rmdir(hostPath)) : -1;
}

/* The host's unlink removes a symbolic link itself, whether it points to a file or a folder, so no
   second case is needed. */
int starter_remove_link(const char* path) {
    return starter_remove_file(path);
}

int starter_rename(const char* from, const char* to) {
    char hostFrom[PATH_MAX];
    char hostTo[PATH_MAX];
    if (!_starter_host_path(from, hostFrom) || !_starter_host_path(to, hostTo)) {
        return -1;
    }
    return _starter_result(rename(hostFrom, hostTo));
}

starter_folder* starter_open_folder(const char* path) {
    char hostPath[PATH_MAX];
    starter_folder* folder;
    DIR* dir;
    /* The path is mapped first; dir is assigned and read only when that worked. */
    if (!_starter_host_path(path, hostPath) || (dir = opendir(hostPath)) == NULL) {
        return NULL;
    }
    folder = malloc(sizeof *folder);
    if (folder == NULL) {
        /* closedir may change errno, so ENOMEM is stored after it. */
        closedir(dir);
        errno = ENOMEM;
        return NULL;
    }
    folder->dir = dir;
    return folder;
}

const char* starter_next_name(starter_folder* folder) {
    struct dirent* entry;
    while ((entry = readdir(folder->dir)) != NULL) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            /* The name lives in the directory stream: the next call or starter_close_folder ends
               its life. */
            return entry->d_name;
        }
    }
    return NULL;
}

void starter_close_folder(starter_folder* folder) {
    closedir(folder->dir);
    free(folder);
}

unsigned long starter_last_error(void) {
    return (unsigned long)errno;
}
