// Types shared by the HID manager and HID device calls.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOReturn.h>

CF_EXTERN_C_BEGIN

typedef struct kestro_IOHIDDevice* IOHIDDeviceRef;
typedef struct kestro_IOHIDManager* IOHIDManagerRef;

typedef enum {
    kIOHIDReportTypeInput = 0,
    kIOHIDReportTypeOutput,
    kIOHIDReportTypeFeature,
    kIOHIDReportTypeCount,
} IOHIDReportType;

// `sender` is the object that made the call: the manager for manager callbacks.
typedef void (*IOHIDDeviceCallback)(void* context, IOReturn result, void* sender,
                                    IOHIDDeviceRef device);
// One input report in the buffer registered with the callback; `reportLength` counts only the
// bytes of this report.
typedef void (*IOHIDReportCallback)(void* context, IOReturn result, void* sender,
                                    IOHIDReportType type, uint32_t reportID, uint8_t* report,
                                    CFIndex reportLength);

CF_EXTERN_C_END
