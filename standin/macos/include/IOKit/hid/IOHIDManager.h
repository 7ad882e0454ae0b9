// The HID manager: the set of HID devices that match its criteria, and removal notifications.
#pragma once

#include <IOKit/hid/IOHIDBase.h>
#include <IOKit/hid/IOHIDDevice.h>

CF_EXTERN_C_BEGIN

CFTypeID IOHIDManagerGetTypeID(void);

IOHIDManagerRef IOHIDManagerCreate(CFAllocatorRef allocator, IOOptionBits options);
IOReturn IOHIDManagerOpen(IOHIDManagerRef manager, IOOptionBits options);
IOReturn IOHIDManagerClose(IOHIDManagerRef manager, IOOptionBits options);

// Devices whose properties hold every key and value of `matching`; NULL matches every device.
void IOHIDManagerSetDeviceMatching(IOHIDManagerRef manager, CFDictionaryRef matching);
// The matching devices now attached, owned by the caller; NULL when there are none.
CFSetRef IOHIDManagerCopyDevices(IOHIDManagerRef manager);

// Manager callbacks run on the run loops the manager is scheduled on.
void IOHIDManagerScheduleWithRunLoop(IOHIDManagerRef manager, CFRunLoopRef runLoop,
                                     CFStringRef runLoopMode);
void IOHIDManagerUnscheduleFromRunLoop(IOHIDManagerRef manager, CFRunLoopRef runLoop,
                                       CFStringRef runLoopMode);
// Called for each matching device that goes away; NULL stops the calls.
void IOHIDManagerRegisterDeviceRemovalCallback(IOHIDManagerRef manager,
                                               IOHIDDeviceCallback callback, void* context);

CF_EXTERN_C_END
