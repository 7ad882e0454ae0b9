// The file-system side of the utilities, one body per platform: the temporary folder, what a
// path names and creating folders. Shared by the queue folder choice and the log.
#pragma once

#include <stdint.h>

// What a name in the temporary folder is, seen without following a link.
typedef enum tZd_Util_PathKindTag {
    ZD_PATH_ABSENT,        // nothing by that name
    ZD_PATH_OWN_FOLDER,    // a folder of this user that no other user can write into
    ZD_PATH_FOREIGN,       // a link, or a folder that another user owns or can write into
    ZD_PATH_REGULAR_FILE,  // a plain file
    ZD_PATH_OTHER,         // anything else
} tZd_Util_PathKind;

tZd_Util_PathKind zd_Util_GetPathKind(const char* path);

// The system's temporary folder, ending in a separator, into `buf`; its length, or 0 (and an
// empty `buf`) when it cannot be read or does not fit.
uint32_t zd_Util_GetTemporaryFolder(char* buf, uint32_t size);
