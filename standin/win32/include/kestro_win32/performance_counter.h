// The high-resolution performance counter of the Win32 interface, for non-Windows hosts. It
// counts machine time (kestro/machine/machine_clock.h): on a machine with a time factor of 0.01
// it advances a hundred times faster than host time.
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
KESTRO_WIN32_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
