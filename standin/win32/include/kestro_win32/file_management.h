// Folders, file attributes, deleting files and the free space of a drive.
#pragma once

#include "kestro_win32/base_types.h"

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400

// Creates one folder; fails with ERROR_ALREADY_EXISTS when the name exists (folder or file) and
// ERROR_PATH_NOT_FOUND when its parent folder does not.
KESTRO_WIN32_API BOOL CreateDirectoryA(LPCSTR lpPathName,
                                       LPSECURITY_ATTRIBUTES lpSecurityAttributes);

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_ARCHIVE for a file (with
// FILE_ATTRIBUTE_READONLY on a write-protected volume), FILE_ATTRIBUTE_REPARSE_POINT added for
// a link, which is not followed; INVALID_FILE_ATTRIBUTES when the name does not exist.
KESTRO_WIN32_API DWORD GetFileAttributesA(LPCSTR lpFileName);

// Replaces the settable attributes of a file or folder (FILE_ATTRIBUTE_NORMAL alone clears
// them; the folder and link bits are not settable); GetFileAttributesA reports them from then
// on, FILE_ATTRIBUTE_NORMAL for a file left with none. Fails with ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND when the name does not exist.
KESTRO_WIN32_API BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);

// Deletes a file. Fails with ERROR_ACCESS_DENIED for a folder and for a file that a mapping
// object of any process still maps, ERROR_FILE_NOT_FOUND when the name does not exist.
KESTRO_WIN32_API BOOL DeleteFileA(LPCSTR lpFileName);

// Free space of the drive whose root is `lpRootPathName` ("C:\"): the disk's declared free
// space (a volume's, or the system drive's), else the host's figure for the folder behind the
// drive. Clusters of 8 sectors of 512 bytes, as NTFS reports them.
KESTRO_WIN32_API BOOL GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                                        LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                                        LPDWORD lpTotalNumberOfClusters);
// Free space of the drive that holds the folder `lpDirectoryName` (a drive-letter path, or one
// relative to the current folder), in bytes: the disk's declared free space (a volume's, or the
// system drive's), else the host's figure. The free bytes are the same for the caller and in all.
KESTRO_WIN32_API BOOL GetDiskFreeSpaceExA(LPCSTR lpDirectoryName,
                                          PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                          PULARGE_INTEGER lpTotalNumberOfBytes,
                                          PULARGE_INTEGER lpTotalNumberOfFreeBytes);
