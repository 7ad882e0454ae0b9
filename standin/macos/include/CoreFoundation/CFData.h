// Immutable byte buffers.
#pragma once

#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

typedef const struct kestro_CFData* CFDataRef;

CFTypeID CFDataGetTypeID(void);
// A copy of `length` bytes; NULL for a negative length or NULL bytes with a length.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef theData);
const UInt8* CFDataGetBytePtr(CFDataRef theData);

CF_EXTERN_C_END
