// For tests of the stand-in: the timer resolution currently asked for by this process.
#pragma once

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

// The shortest period of the active timeBeginPeriod requests; 0 when none is active.
UINT requestedTimerPeriod();

}  // namespace kestro::win32
