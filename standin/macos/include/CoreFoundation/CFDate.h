// Time intervals of the run-loop calls.
#pragma once

#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

// Seconds.
typedef double CFTimeInterval;

CF_EXTERN_C_END
