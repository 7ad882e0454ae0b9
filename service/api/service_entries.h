// The entries of the function table that the service library implements itself; every other
// entry forwards to the keypad front or to the Wi-Fi part (service_api.cpp).
#pragma once

#include <stdint.h>

#include "tessaro/service_api.h"

#ifdef __cplusplus
extern "C" {
#endif

// Entry 0: the table's version and size in bytes; a null output is skipped.
void _KestroServiceAPI_GetLibStVersion(uint32_t* version, uint32_t* tableSize);

// Entry 1: starts the library once (service_init.cpp).
int32_t _KestroServiceAPI_init(const char* modelDiskPath,
                               zd_KestroServiceCallBackFuncTag* pCallBackFunc,
                               zd_KestroServiceInitInfoTag* pInitInfo);

// Entry 2: the device model that init decided; 0 before init.
int32_t _KestroServiceAPI_getDeviceModel(void);

// Entries 3 and 8: device information of the dongle the library runs from, or of the volume
// that holds `path` (device_info_entries.cpp).
int32_t _KestroServiceAPI_License_GetDeviceInfo(uint8_t* deviceType, char vid[5], char pid[5],
                                                char serialNumber[256], uint32_t* serialNumberLen,
                                                char diskPath[1024], uint32_t* diskPathLen);
int32_t _KestroServiceAPI_License_GetDeviceInfoFromPath(const char* path, uint8_t* deviceType,
                                                        char vid[5], char pid[5],
                                                        char serialNumber[256],
                                                        uint32_t* serialNumberLen,
                                                        char diskPath[1024], uint32_t* diskPathLen);

#ifdef __cplusplus
}
#endif
