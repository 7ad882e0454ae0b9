/*
 * Blocks the calling thread through the standard library, after converting the machine duration to
 * host microseconds.
 */
#include <chrono>
#include <thread>

#include "util/machine_time.h"
#include "util/zd_util.h"

extern "C" void zd_Util_SleepUs(int64_t microseconds) {
    if (microseconds <= 0) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(zd_Util_HostFromMachineUs(microseconds)));
}
