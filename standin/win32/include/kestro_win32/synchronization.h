// Events, mutexes, waits and sleeps. Time-outs run on the simulated machine's clock.
#pragma once

#include "kestro_win32/base_types.h"
#include "kestro_win32/errors.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
// Shares its bits with INFINITE without a clash: this is a result of a wait, INFINITE a time-out
// argument.
#define WAIT_FAILED 0xFFFFFFFFu

// By the Win32 rules a manual-reset event stays set until ResetEvent, while an auto-reset one
// releases a single waiter and clears itself.
KESTRO_WIN32_API HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                     BOOL bInitialState, LPCSTR lpName);
KESTRO_WIN32_API BOOL SetEvent(HANDLE hEvent);
KESTRO_WIN32_API BOOL ResetEvent(HANDLE hEvent);

KESTRO_WIN32_API HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner,
                                     LPCSTR lpName);
KESTRO_WIN32_API BOOL ReleaseMutex(HANDLE hMutex);

KESTRO_WIN32_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
KESTRO_WIN32_API void Sleep(DWORD dwMilliseconds);
