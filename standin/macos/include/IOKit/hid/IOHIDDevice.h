// One HID interface: its properties, and its reports once it is opened.
#pragma once

#include <IOKit/hid/IOHIDBase.h>
#include <IOKit/hid/IOHIDKeys.h>

CF_EXTERN_C_BEGIN

CFTypeID IOHIDDeviceGetTypeID(void);

// A property (keys of IOHIDKeys.h), not retained for the caller; NULL when the device has none.
CFTypeRef IOHIDDeviceGetProperty(IOHIDDeviceRef device, CFStringRef key);

// Opens the device for reports. kIOReturnNotAttached once the device has been removed,
// kIOReturnNoDevice when it cannot be reached. Opens are counted; the last close ends them.
IOReturn IOHIDDeviceOpen(IOHIDDeviceRef device, IOOptionBits options);
IOReturn IOHIDDeviceClose(IOHIDDeviceRef device, IOOptionBits options);

// Input report callbacks run on the run loops the device is scheduled on.
void IOHIDDeviceScheduleWithRunLoop(IOHIDDeviceRef device, CFRunLoopRef runLoop,
                                    CFStringRef runLoopMode);
void IOHIDDeviceUnscheduleFromRunLoop(IOHIDDeviceRef device, CFRunLoopRef runLoop,
                                      CFStringRef runLoopMode);

// Each input report is copied into `report` (at most `reportLength` bytes) before `callback`
// runs; a NULL callback stops the deliveries.
void IOHIDDeviceRegisterInputReportCallback(IOHIDDeviceRef device, uint8_t* report,
                                            CFIndex reportLength, IOHIDReportCallback callback,
                                            void* context);

// Sends a report. With reportID 0 the bytes are the report without its id; otherwise the first
// byte is the id.
IOReturn IOHIDDeviceSetReport(IOHIDDeviceRef device, IOHIDReportType reportType, CFIndex reportID,
                              const uint8_t* report, CFIndex reportLength);
// Reads a report into `report`; `*pReportLength` holds the buffer size and receives the length.
IOReturn IOHIDDeviceGetReport(IOHIDDeviceRef device, IOHIDReportType reportType, CFIndex reportID,
                              uint8_t* report, CFIndex* pReportLength);

CF_EXTERN_C_END
