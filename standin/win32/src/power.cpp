#include "kestro_win32/power.h"

#include <atomic>

namespace {

// A continuous state holds for the process; without ES_CONTINUOUS it is a one-off reset that
// changes nothing that is kept.
std::atomic<EXECUTION_STATE> continuousState{0};

}  // namespace

extern "C" EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE esFlags) {
    if ((esFlags & ES_CONTINUOUS) == 0) {
        return continuousState.load();
    }
    return continuousState.exchange(esFlags);
}

namespace kestro::win32 {

EXECUTION_STATE currentThreadExecutionState() {
    return continuousState.load();
}

}  // namespace kestro::win32
