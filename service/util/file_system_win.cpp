// The Windows temporary folder belongs to the user (it lies in the user's profile, and folders
// created in it inherit its owner-only access), so every folder found in it is the user's own;
// only links (reparse points) are refused.
#include <windows.h>

#include "util/file_system.h"
#include "util/zd_util.h"

tZd_Util_PathKind zd_Util_GetPathKind(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ZD_PATH_ABSENT;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return ZD_PATH_FOREIGN;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ZD_PATH_OWN_FOLDER : ZD_PATH_REGULAR_FILE;
}

uint32_t zd_Util_GetTemporaryFolder(char* buf, uint32_t size) {
    const DWORD length = GetTempPathA(size, buf);
    if (length == 0 || length >= size) {
        buf[0] = '\0';
        return 0;
    }
    return length;
}

extern "C" int32_t zd_Util_mkdir(const char* path) {
    return CreateDirectoryA(path, nullptr) ? 0 : -1;
}
