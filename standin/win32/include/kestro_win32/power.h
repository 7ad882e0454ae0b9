// Keeping the computer awake, for non-Windows hosts: the thread execution state that a program
// last set. Nothing sleeps on the simulated machine; the state is kept so tests can read it.
#pragma once

#include "kestro_win32/base_types.h"

typedef DWORD EXECUTION_STATE;

#define ES_SYSTEM_REQUIRED ((EXECUTION_STATE)0x00000001)
#define ES_DISPLAY_REQUIRED ((EXECUTION_STATE)0x00000002)
#define ES_CONTINUOUS ((EXECUTION_STATE)0x80000000)

// The previous state (0 before the first call in the process).
KESTRO_WIN32_API EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE esFlags);

#ifdef __cplusplus
namespace kestro::win32 {
// The state that the process set last; 0 when it never set one.
EXECUTION_STATE currentThreadExecutionState();
}  // namespace kestro::win32
#endif
