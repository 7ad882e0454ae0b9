// Sessions with the disk arbitration service.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

CF_EXTERN_C_BEGIN

typedef struct kestro_DASession* DASessionRef;

CFTypeID DASessionGetTypeID(void);
DASessionRef DASessionCreate(CFAllocatorRef allocator);

CF_EXTERN_C_END
