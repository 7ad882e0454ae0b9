/*
 * Sets the system timer period and reads the monotonic clock in microseconds; the reading uses no
 * state from the initialiser.
 */
#include <ctime>

// windows.h first: mmsystem.h needs its types.
#include <windows.h>

#include <mmsystem.h>

#include "util/machine_time.h"
#include "util/zd_util.h"

extern "C" int32_t zd_Util_InitTimeClockResolution(void) {
    TIMECAPS capabilities{};
    const MMRESULT result = timeGetDevCaps(&capabilities, sizeof capabilities);
    if (result != TIMERR_NOERROR) {
        // Without the capabilities there is no minimum period to request, so the query's own code
        // is returned.
        return static_cast<int32_t>(result);
    }
    return static_cast<int32_t>(timeBeginPeriod(capabilities.wPeriodMin));
}

extern "C" int64_t zd_Util_GetRelativeTimeUs(void) {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Division truncates: 3 s and 1,999 ns give 3,000,001 us.
    return zd_Util_MachineFromHostUs(static_cast<int64_t>(now.tv_sec) * 1000000 +
                                     now.tv_nsec / 1000);
}
