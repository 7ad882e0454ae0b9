// Results and cancellation of overlapped operations.
#pragma once

#include "kestro_win32/base_types.h"

// The Internal field of an OVERLAPPED while its operation runs.
#define STATUS_PENDING 0x00000103u

#define FILE_FLAG_OVERLAPPED 0x40000000u

KESTRO_WIN32_API BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped,
                                          LPDWORD lpNumberOfBytesTransferred, BOOL bWait);
// Cancels every pending operation of the handle.
KESTRO_WIN32_API BOOL CancelIo(HANDLE hFile);
// Cancels the operation of `lpOverlapped`, or every one of the handle when it is null.
KESTRO_WIN32_API BOOL CancelIoEx(HANDLE hFile, LPOVERLAPPED lpOverlapped);
