// Utilities shared by the modules of the service library: microsecond clocks and the deadline
// of timed waits, lock initialisers, byte order, mkdir and
// the version check. All functions return 0 for success unless stated.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include "tessaro/error_codes.h"
#include "tessaro/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Size of the buffer that holds the chosen queue folder.
#define ZD_UTIL_QUEUE_DIR_SIZE 260

// --- Clocks. Microsecond stamps are signed 64-bit and wrap at zd_Util_GetTimeMax().

// Windows: raises the system timer resolution to the shortest period offered (never lowered
// again) and returns the timer call's result. macOS: reads the time base and takes the start of
// zd_Util_GetRelativeTimeUs. Called once at initialisation, before the queue folder and the log.
ZD_INTERNAL int32_t zd_Util_InitTimeClockResolution(void);
// 2^31 x 10^6.
ZD_INTERNAL int64_t zd_Util_GetTimeMax(void);
// Wall clock: seconds x 1,000,000 + microseconds.
ZD_INTERNAL int64_t zd_Util_GetCurrentTime(void);
// Monotonic microseconds (macOS: since zd_Util_InitTimeClockResolution).
ZD_INTERNAL int64_t zd_Util_GetRelativeTimeUs(void);
// end - start, plus the wrap limit when end < start.
ZD_INTERNAL int64_t zd_Util_CalIntervalTime(int64_t start, int64_t end);
// The deadline of a wait of `delayUs` from `start`: start + delay, wrapped at the limit.
ZD_INTERNAL int64_t zd_Util_CalDeadlineTime(int64_t start, int64_t delayUs);

// --- Timed waits. They run on the monotonic clock, so changes of the wall clock and its wrap
// in 2038 neither end them early nor stretch them.

// The deadline, on the monotonic clock, of a wait of `delayUs` starting now.
ZD_INTERNAL int64_t zd_Util_GetWaitDeadline(int64_t delayUs);
// Waits on `cond` (with `mutex` held) until signalled or until the monotonic clock reaches
// `deadline` (from zd_Util_GetWaitDeadline): 0 when woken (check the predicate and wait again
// with the same deadline), ETIMEDOUT when the deadline has passed, another errno value on
// failure.
ZD_INTERNAL int32_t zd_Util_ThreadCondTimedWait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                                int64_t deadline);
// Sleeps `microseconds` of the machine's time (nothing for 0 or less). Every fixed pause of the
// library (search intervals, settling times) sleeps here, not through the system call directly.
ZD_INTERNAL void zd_Util_SleepUs(int64_t microseconds);

// --- Process-private locks.

// ZD_ERROR_MUTEX_ATTR_INIT or ZD_ERROR_MUTEX_INIT on failure.
ZD_INTERNAL int32_t zd_Util_ThreadLockInitialize(pthread_mutex_t* mutex);
// ZD_ERROR_COND_ATTR_INIT or ZD_ERROR_COND_INIT on failure.
ZD_INTERNAL int32_t zd_Util_ThreadLockCondInitialize(pthread_cond_t* cond);
ZD_INTERNAL int32_t zd_Util_ThreadLockDestroy(pthread_mutex_t* mutex);
ZD_INTERNAL int32_t zd_Util_ThreadLockCondDestroy(pthread_cond_t* cond);

// --- Byte order of the HID frames.

ZD_INTERNAL void zd_Util_ConvertShortToBytesBigEndian(uint16_t value, uint8_t* out);
ZD_INTERNAL void zd_Util_ConvertIntToBytesBigEndian(uint32_t value, uint8_t* out);
ZD_INTERNAL uint16_t zd_Util_ConvertBytesBigEndianToUnsignedShort(const uint8_t* p);
ZD_INTERNAL uint32_t zd_Util_ConvertBytesBigEndianToUnsignedInt(const uint8_t* p);
ZD_INTERNAL void zd_Util_ConvertShortToBytesLittleEndian(uint16_t value, uint8_t* out);
ZD_INTERNAL void zd_Util_ConvertIntToBytesLittleEndian(uint32_t value, uint8_t* out);
ZD_INTERNAL uint32_t zd_Util_ConvertBytesLittleEndianToUnsignedInt(const uint8_t* p);

// --- Other.

// Creates one folder, readable and writable by its owner only; 0, or -1 when it cannot be
// created (it exists already, its parent is missing, ...).
ZD_INTERNAL int32_t zd_Util_mkdir(const char* path);
// 1 when version a >= version b (three parts compared left to right as unsigned), else 0.
ZD_INTERNAL int32_t zd_Util_checkIsSupportVersion(const uint32_t a[3], const uint32_t b[3]);

#ifdef __cplusplus
}
#endif
