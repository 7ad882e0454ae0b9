// Opening a running process of the simulated machine by its id.
#pragma once

#include "kestro_win32/base_types.h"

#define PROCESS_TERMINATE 0x0001

// A handle to process `processId` of the machine's process table, for TerminateProcess and
// GetExitCodeProcess (the access mask is accepted, not enforced). Null with
// ERROR_INVALID_PARAMETER when no such process runs, as Windows answers for an unknown id.
KESTRO_WIN32_API HANDLE WINAPI OpenProcess(DWORD desiredAccess, BOOL inheritHandle,
                                           DWORD processId);
