// Power-management assertions of IOKit, for non-Apple hosts: a program asks that the display
// (or the system) stays awake until it releases the assertion. The stand-in keeps the
// assertions of the process in a table that tests read (kestro_macos/power_assertions.h).
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOReturn.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t IOPMAssertionID;
typedef uint32_t IOPMAssertionLevel;

#define kIOPMAssertionLevelOff 0u
#define kIOPMAssertionLevelOn 255u
#define kIOPMAssertionTypeNoDisplaySleep CFSTR("NoDisplaySleepAssertion")

// kIOReturnBadArgument for a null type, name or id, otherwise kIOReturnSuccess with a new id.
IOReturn IOPMAssertionCreateWithName(CFStringRef assertionType, IOPMAssertionLevel level,
                                     CFStringRef assertionName, IOPMAssertionID* assertionId);
// An error (kIOReturnBadArgument) for an id that is not held.
IOReturn IOPMAssertionRelease(IOPMAssertionID assertionId);

#ifdef __cplusplus
}
#endif
