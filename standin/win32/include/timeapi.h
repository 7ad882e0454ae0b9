// Resolution of the system timer (multimedia timer calls).
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<timeapi.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/base_types.h"

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0
#define TIMERR_BASE 96
#define TIMERR_NOCANDO (TIMERR_BASE + 1)

typedef struct timecaps_tag {
    UINT wPeriodMin;  // shortest timer period in milliseconds
    UINT wPeriodMax;  // longest timer period in milliseconds
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

// Fills the shortest and longest period the system timer offers; TIMERR_NOCANDO for a null
// structure or a size other than sizeof(TIMECAPS).
KESTRO_WIN32_API MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// Asks for a timer resolution of uPeriod milliseconds until the matching timeEndPeriod;
// TIMERR_NOCANDO for a period outside the range of timeGetDevCaps.
KESTRO_WIN32_API MMRESULT timeBeginPeriod(UINT uPeriod);

// Ends a request of timeBeginPeriod with the same period; TIMERR_NOCANDO when none is active.
KESTRO_WIN32_API MMRESULT timeEndPeriod(UINT uPeriod);
