// The Windows lookup behind GetPhysicalDriveInfo: from a drive letter to the disk behind its
// volume and, for a USB disk, to the USB device that holds it.
#pragma once

#include <windows.h>

#include <cfgmgr32.h>

#include "vornik/device_info.h"
#include "vornik/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Walks the root hub of `hostController` and every hub below it for the device with `vid` and
// `pid` whose driver key equals `driverKeyName` (upper case) and copies its serial number into
// `out` (`outLen` bytes, always terminated). 1 when found, else 0.
VORNIK_API int EnumerateHostController(HANDLE hostController, const char* driverKeyName, char* out,
                                       int outLen, int vid, int pid);

// Fills `pDeviceInfo` for the disk whose storage device number is `deviceNumber`: for a USB disk
// (`isUsb`) type 1, vid, pid and the USB serial; for another disk type 2 and the tail of its
// instance id. 1 when the disk was found and filled, else 0.
int GetDrivesInfoByDeviceNumber(uint32_t deviceNumber, int isUsb, DeviceInfo* pDeviceInfo);

// Reads the device instance id of the parent of `devInst` into `buf` (cleared first). 1 on
// success, else 0.
int GetParentDeviceInstanceId(char* buf, int len, DEVINST devInst);

// Finds the serial number of the USB device that holds the disk `diskDevInst` through the hub
// tree: first by the driver key of the disk's parent, then of its grandparent (the composite
// device when the disk is one of its functions). 1 when found and copied to `out`.
int searchSerialNumberForUSB(DEVINST diskDevInst, char* out, int outLen, int vid, int pid);

#ifdef __cplusplus
}
#endif
