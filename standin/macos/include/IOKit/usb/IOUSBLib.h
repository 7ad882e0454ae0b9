// The USB device user client: the class name and keys of USB devices in the registry, and the
// device interface queried from a device's plug-in interface.
#pragma once

#include <IOKit/IOCFPlugIn.h>

CF_EXTERN_C_BEGIN

#define kIOUSBDeviceClassName "IOUSBDevice"
#define kUSBVendorID "idVendor"
#define kUSBProductID "idProduct"

// The plug-in type of USB devices and the device interface it hands out.
extern const CFUUIDRef kIOUSBDeviceUserClientTypeID;
extern const CFUUIDRef kIOUSBDeviceInterfaceID;

typedef struct IOUSBDeviceStruct {
    IUNKNOWN_C_GUTS;
    // The device's location: the bus in the top byte, then one nibble per hub port from the
    // root hub down. kIOReturnNoDevice once the device is gone.
    IOReturn (*GetLocationID)(void* self, UInt32* locationID);
} IOUSBDeviceInterface;

CF_EXTERN_C_END
