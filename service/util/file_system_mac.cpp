// The macOS temporary folder "/tmp/" is shared by every user: a name in it may have been put
// there by someone else. Links are never followed, and a folder counts as ours only when this
// user owns it and nobody else can write into it.
#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "util/file_system.h"
#include "util/temporary_folder_mac.h"
#include "util/zd_util.h"

tZd_Util_PathKind zd_Util_GetPathKind(const char* path) {
    struct stat status {};
    if (lstat(path, &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? ZD_PATH_ABSENT : ZD_PATH_FOREIGN;
    }
    if (S_ISLNK(status.st_mode)) {
        return ZD_PATH_FOREIGN;
    }
    if (S_ISDIR(status.st_mode)) {
        const bool ours = status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        return ours ? ZD_PATH_OWN_FOLDER : ZD_PATH_FOREIGN;
    }
    return S_ISREG(status.st_mode) ? ZD_PATH_REGULAR_FILE : ZD_PATH_OTHER;
}

extern "C" int32_t zd_Util_mkdir(const char* path) {
    return mkdir(path, S_IRWXU);
}

uint32_t zd_Util_GetTemporaryFolder(char* buf, uint32_t size) {
    const std::string folder = zd_Util_SystemTemporaryFolder();
    const int length = std::snprintf(buf, size, "%s", folder.c_str());
    if (length < 0 || static_cast<uint32_t>(length) >= size) {
        buf[0] = '\0';
        return 0;
    }
    return static_cast<uint32_t>(length);
}
