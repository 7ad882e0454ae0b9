// The processor's absolute time and its time base.
#pragma once

#include <stdint.h>

#include "mach/kern_return.h"

#ifdef __cplusplus
extern "C" {
#endif

// Nanoseconds per tick of mach_absolute_time: numer / denom.
struct mach_timebase_info {
    uint32_t numer;
    uint32_t denom;
};
typedef struct mach_timebase_info mach_timebase_info_data_t;
typedef struct mach_timebase_info* mach_timebase_info_t;

kern_return_t mach_timebase_info(mach_timebase_info_t info);

// Ticks since an arbitrary start; monotonic, not advancing while the machine sleeps.
uint64_t mach_absolute_time(void);

#ifdef __cplusplus
}
#endif
