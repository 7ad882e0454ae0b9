#include "mach/mach_time.h"

#include <time.h>

namespace {

// The time base of Apple silicon (24 MHz ticks), so that a caller which forgets to scale ticks
// by the time base gets visibly wrong durations here too.
constexpr uint32_t kNumer = 125;
constexpr uint32_t kDenom = 3;

}  // namespace

extern "C" kern_return_t mach_timebase_info(mach_timebase_info_t info) {
    if (info == nullptr) {
        return KERN_INVALID_ARGUMENT;
    }
    info->numer = kNumer;
    info->denom = kDenom;
    return KERN_SUCCESS;
}

extern "C" uint64_t mach_absolute_time(void) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned __int128 nanoseconds = static_cast<unsigned __int128>(now.tv_sec) * 1000000000u +
                                          static_cast<uint64_t>(now.tv_nsec);
    return static_cast<uint64_t>(nanoseconds * kDenom / kNumer);
}
