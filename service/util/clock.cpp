#include <cerrno>
#include <ctime>

#include <sys/time.h>

#include "util/machine_time.h"
#include "util/zd_util.h"

namespace {

// 2^31 seconds in microseconds: stamps, intervals and deadlines wrap here.
constexpr int64_t kTimeMax = INT64_C(2147483648) * 1000000;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

}  // namespace

extern "C" int64_t zd_Util_GetTimeMax(void) {
    return kTimeMax;
}

extern "C" int64_t zd_Util_GetCurrentTime(void) {
    struct timeval now {};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * kMicrosecondsPerSecond + now.tv_usec;
}

extern "C" int64_t zd_Util_CalIntervalTime(int64_t start, int64_t end) {
    return end >= start ? end - start : end - start + kTimeMax;
}

extern "C" int64_t zd_Util_CalDeadlineTime(int64_t start, int64_t delayUs) {
    if (start + delayUs - 1 < kTimeMax) {
        return start + delayUs;
    }
    return delayUs - (kTimeMax - start);
}

// The monotonic clock starts near zero at boot (Windows) or at initialisation (macOS), so its
// deadlines stay far below the wrap limit and the wrapping branch of the rule is never taken.
extern "C" int64_t zd_Util_GetWaitDeadline(int64_t delayUs) {
    return zd_Util_CalDeadlineTime(zd_Util_GetRelativeTimeUs(), delayUs);
}

// The wait is handed to the thread layer as a relative time, which both macOS and the Windows
// POSIX-threads layer measure on a monotonic clock; an absolute wait would be measured on the
// wall clock, which can jump and which wraps the library's stamps in 2038.
extern "C" int32_t zd_Util_ThreadCondTimedWait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                               int64_t deadline) {
    const int64_t remainingOnMachine = deadline - zd_Util_GetRelativeTimeUs();
    if (remainingOnMachine <= 0) {
        return ETIMEDOUT;
    }
    const int64_t remaining = zd_Util_HostFromMachineUs(remainingOnMachine);
    const struct timespec relative = {
        static_cast<time_t>(remaining / kMicrosecondsPerSecond),
        static_cast<long>(remaining % kMicrosecondsPerSecond * 1000),
    };
    return pthread_cond_timedwait_relative_np(cond, mutex, &relative);
}
