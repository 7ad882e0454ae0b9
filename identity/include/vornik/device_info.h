// The device-information record and the identity export: which physical device holds a path.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "vornik/export.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DEVICE_TYPE_UNKNOWN = 0,      // not determined
    DEVICE_TYPE_USB_STORAGE = 1,  // a USB disk; vid, pid and the USB serial are filled
    DEVICE_TYPE_OTHER_STORAGE = 2 // another disk; vid and pid are empty
};

// Result of License_DeviceInfoGet when the lookup failed.
#define VORNIK_LOOKUP_FAILED ((int32_t)0x80001001u)

// Fixed layout shared by every deliverable that reads it; the caller allocates it.
typedef struct DeviceInfo {
    int32_t deviceType;        // DEVICE_TYPE_*
    char vid[5];               // USB vendor id as hexadecimal text; parse with base 16
    char pid[5];               // USB product id as hexadecimal text; parse with base 16
    char serialNumber[258];    // cleaned serial number, NUL-terminated
    uint32_t serialNumberLen;  // its length
    char diskPath[1024];       // the volume the path lies on, NUL-terminated
    uint32_t diskPathLen;      // its length
} DeviceInfo;

#ifdef __cplusplus
static_assert(sizeof(DeviceInfo) == 1304);
static_assert(offsetof(DeviceInfo, vid) == 4);
static_assert(offsetof(DeviceInfo, pid) == 9);
static_assert(offsetof(DeviceInfo, serialNumber) == 14);
static_assert(offsetof(DeviceInfo, serialNumberLen) == 272);
static_assert(offsetof(DeviceInfo, diskPath) == 276);
static_assert(offsetof(DeviceInfo, diskPathLen) == 1300);
#endif

// Clears the record and fills it for the device that holds `path`. 0 on success; on failure
// prints "License_DeviceInfoGet failed " and returns VORNIK_LOOKUP_FAILED (the record may hold
// partial data and is to be treated as invalid). A null path is the current folder on Windows
// and a failure on macOS.
VORNIK_API int32_t License_DeviceInfoGet(const char* path, DeviceInfo* pDeviceInfo);

// The platform lookup behind License_DeviceInfoGet: 0 or -1; does not clear the record first.
VORNIK_API int32_t GetPhysicalDriveInfo(const char* path, DeviceInfo* pDeviceInfo);

#ifdef __cplusplus
}
#endif
