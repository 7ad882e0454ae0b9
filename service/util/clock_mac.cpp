/*
 * Turns Mach absolute-time ticks into microseconds elapsed since initialisation. The initialiser
 * fills the two statics that the clock reading uses, so it has to run first: until then the scale
 * is 0.0 and the reading is 0.
 */
#include <mach/mach_time.h>

#include "util/machine_time.h"
#include "util/zd_util.h"

// Nanoseconds per absolute-time tick, and the absolute time at initialisation.
static double _gp_RealtiveTimeBaseMac = 0.0;
static uint64_t _gp_RealtiveTimeStartMac = 0;

extern "C" int32_t zd_Util_InitTimeClockResolution(void) {
    mach_timebase_info_data_t base{};
    mach_timebase_info(&base);
    // The cast keeps the fraction: 125 / 3 gives about 41.67, not 41.
    _gp_RealtiveTimeBaseMac = static_cast<double>(base.numer) / base.denom;
    _gp_RealtiveTimeStartMac = mach_absolute_time();
    return 0;
}

extern "C" int64_t zd_Util_GetRelativeTimeUs(void) {
    const uint64_t nanoseconds =
        static_cast<uint64_t>(static_cast<double>(mach_absolute_time() - _gp_RealtiveTimeStartMac) *
                              _gp_RealtiveTimeBaseMac);
    // Splits off whole seconds and drops what is below a microsecond: 2,500,000,999 ns gives
    // 2,000,000 + 500,000 us.
    return zd_Util_MachineFromHostUs(static_cast<int64_t>(nanoseconds / 1000000000) * 1000000 +
                                     static_cast<int64_t>(nanoseconds % 1000000000 / 1000));
}
