// Listing a folder: FindFirstFileA with a pattern ("C:\x\*", "C:\x\*.txt"), FindNextFileA and
// FindClose. As on NTFS, a folder other than a drive's root lists "." and ".." first; names
// come in case-insensitive order; the pattern's last part may hold * and ?.
#pragma once

#include "kestro_win32/base_types.h"

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;  // the reparse tag of a link
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

#define IO_REPARSE_TAG_SYMLINK 0xA000000CL

// The first entry that matches; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when none does,
// ERROR_PATH_NOT_FOUND when the folder does not exist.
KESTRO_WIN32_API HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);

// The next entry; FALSE with ERROR_NO_MORE_FILES after the last.
KESTRO_WIN32_API BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);

KESTRO_WIN32_API BOOL FindClose(HANDLE hFindFile);
