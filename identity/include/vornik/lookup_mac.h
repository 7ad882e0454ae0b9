// The registry readers of the macOS lookup, exported as well. Each searches the service plane
// from `media` up through its parents and fills its part of the record.
#pragma once

#include <stdint.h>

#include <IOKit/IOTypes.h>

#include "vornik/device_info.h"
#include "vornik/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Fills vid and pid ("%x" of "idVendor" and "idProduct", each left empty when missing) and the
// serial from "USB Serial Number". 0 when the USB serial number was found, else -1.
VORNIK_API int32_t find_usb_info(io_service_t media, DeviceInfo* pDeviceInfo);

// Fills the serial from the disk's "Serial Number". 0 when it was found, else -1.
VORNIK_API int32_t find_hdd_info(io_service_t media, DeviceInfo* pDeviceInfo);

#ifdef __cplusplus
}
#endif
