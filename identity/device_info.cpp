/*
 * Checks and zeroes the caller's record before the platform lookup fills it, folding every failure
 * into one code.
 */
#include "vornik/device_info.h"

#include <cstdio>
#include <cstring>

extern "C" int32_t License_DeviceInfoGet(const char* path, DeviceInfo* pDeviceInfo) {
    if (pDeviceInfo == nullptr) {
        std::printf("License_DeviceInfoGet failed \n");
        return VORNIK_LOOKUP_FAILED;
    }
    // The macOS lookup leaves ids it cannot find untouched, so stale ones would survive.
    std::memset(pDeviceInfo, 0, sizeof *pDeviceInfo);
    if (GetPhysicalDriveInfo(path, pDeviceInfo) != 0) {
        std::printf("License_DeviceInfoGet failed \n");
        return VORNIK_LOOKUP_FAILED;
    }
    return 0;
}
