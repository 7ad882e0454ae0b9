// File time conversions and SetFileTime of the Win32 interface, for non-Windows hosts. A host
// file has no settable creation time: SetFileTime applies the last-access and last-write times
// and accepts the creation time without storing it.
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creationTime,
                                         const FILETIME* lastAccessTime,
                                         const FILETIME* lastWriteTime);
// MS-DOS date (bits 15-9 year since 1980, 8-5 month, 4-0 day) and time (bits 15-11 hours,
// 10-5 minutes, 4-0 seconds / 2); fails with ERROR_INVALID_PARAMETER for fields out of range.
KESTRO_WIN32_API BOOL WINAPI DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime);
// Local time of the host's time zone to UTC.
KESTRO_WIN32_API BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime,
                                                     LPFILETIME fileTime);
