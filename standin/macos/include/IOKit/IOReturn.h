// Result codes of the IOKit calls.
#pragma once

#include <mach/kern_return.h>

// IOKit shares the kernel's result type, so success is 0 in both.
typedef kern_return_t IOReturn;

#define kIOReturnSuccess KERN_SUCCESS
// The cast turns each constant, too large for a 32-bit int, into the negative value a returned
// IOReturn holds.
#define kIOReturnNoDevice ((IOReturn)0xe00002c0)
#define kIOReturnBadArgument ((IOReturn)0xe00002c2)
#define kIOReturnUnsupported ((IOReturn)0xe00002c7)
#define kIOReturnNotOpen ((IOReturn)0xe00002cd)
#define kIOReturnTimeout ((IOReturn)0xe00002d6)
#define kIOReturnNotAttached ((IOReturn)0xe00002d8)
