// Unordered collections of distinct values. Sets are handed out by other calls
// (IOHIDManagerCopyDevices); they are read here, not built.
#pragma once

#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

typedef const struct kestro_CFSet* CFSetRef;

CFTypeID CFSetGetTypeID(void);
CFIndex CFSetGetCount(CFSetRef theSet);
// Writes the set's values (not retained for the caller) into `values`, which must hold
// CFSetGetCount entries.
void CFSetGetValues(CFSetRef theSet, const void** values);

CF_EXTERN_C_END
