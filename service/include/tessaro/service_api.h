// The service library's one export: KestroServiceAPI_FuncGet returns the table of 70 entries
// through which a host uses the library. Entry 0 tells the table's version and size; entry 1
// initialises the library with the host's two callbacks and its initialisation record. Plain C,
// so that hosts in any language can be written against it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tessaro/export.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZD_KESTRO_SERVICE_API_VERSION 7u
#define ZD_KESTRO_SERVICE_API_ENTRIES 70u

// The two callbacks, button and plug events first, Wi-Fi response codes second. Both run on the
// library's threads (and on the caller's thread when a request is refused before it is queued).
typedef struct zd_KestroServiceCallBackFuncTag {
    void (*pUsbSendPressButton)(uint32_t code);
    void (*pWifiResponse)(uint32_t code);
} zd_KestroServiceCallBackFuncTag;

// Read once by init: 0 find the dongle behind the given path (or the host's own folder),
// 1 KestroOne, 2 Tollbay, 3 Linux-based dongle.
typedef struct zd_KestroServiceInitInfoTag {
    int32_t zraModeType;
} zd_KestroServiceInitInfoTag;

// Any entry of the table; call it through the type of its slot.
typedef void (*tZd_KestroServiceFunc)(void);

// Slot numbers of the table. Slots 4-7 and 9-12 are reserved.
enum {
    ZD_KESTRO_SLOT_GET_LIB_ST_VERSION = 0,
    ZD_KESTRO_SLOT_INIT = 1,
    ZD_KESTRO_SLOT_GET_DEVICE_MODEL = 2,
    ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO = 3,
    ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO_FROM_PATH = 8,
    ZD_KESTRO_SLOT_SET_LED_ON = 13,
    ZD_KESTRO_SLOT_SET_LED_OFF = 14,
    ZD_KESTRO_SLOT_SET_LED_FLASH = 15,
    ZD_KESTRO_SLOT_SET_LED_GRADIENT_FLASH = 16,
    ZD_KESTRO_SLOT_SET_LED_CYCLE_FLASH = 17,
    ZD_KESTRO_SLOT_REPORT_CONNECT_STATE = 18,
    ZD_KESTRO_SLOT_GET_PLUGIN_KESTRO_DEVICE_MODEL = 19,
    ZD_KESTRO_SLOT_IS_KESTRO_WIFI_DEVICE = 20,
    ZD_KESTRO_SLOT_FIRST_WIFI_REQUEST = 21,
    ZD_KESTRO_SLOT_LAST = 69
};

// Types of the entries a host needs first.
typedef void (*tZd_KestroService_GetLibStVersion)(uint32_t* version, uint32_t* tableSize);
typedef int32_t (*tZd_KestroService_Init)(const char* modelDiskPath,
                                          zd_KestroServiceCallBackFuncTag* pCallBackFunc,
                                          zd_KestroServiceInitInfoTag* pInitInfo);
typedef int32_t (*tZd_KestroService_GetInt)(void);
typedef int32_t (*tZd_KestroService_LicenseGetDeviceInfo)(uint8_t* deviceType, char vid[5],
                                                          char pid[5], char serialNumber[256],
                                                          uint32_t* serialNumberLen,
                                                          char diskPath[1024],
                                                          uint32_t* diskPathLen);
typedef int32_t (*tZd_KestroService_LicenseGetDeviceInfoFromPath)(
    const char* path, uint8_t* deviceType, char vid[5], char pid[5], char serialNumber[256],
    uint32_t* serialNumberLen, char diskPath[1024], uint32_t* diskPathLen);
typedef int32_t (*tZd_KestroService_SetLedOn)(uint32_t ledMask, uint32_t value);
typedef int32_t (*tZd_KestroService_SetLedOff)(uint32_t ledMask);
typedef int32_t (*tZd_KestroService_SetLedFlash)(uint32_t ledMask, uint32_t value,
                                                 uint32_t period);
typedef int32_t (*tZd_KestroService_SetLedCycleFlash)(uint32_t mode, uint32_t count,
                                                      uint32_t intervalMs);
typedef int32_t (*tZd_KestroService_ReportConnectState)(uint8_t isConnected);

// The table; it lives as long as the library is loaded and is never freed by the caller. May be
// called before init and any number of times.
ZD_API tZd_KestroServiceFunc* KestroServiceAPI_FuncGet(void);

#ifdef __cplusplus
static_assert(sizeof(zd_KestroServiceCallBackFuncTag) == 2 * sizeof(void (*)(uint32_t)));
static_assert(offsetof(zd_KestroServiceCallBackFuncTag, pWifiResponse) ==
              sizeof(void (*)(uint32_t)));
static_assert(sizeof(zd_KestroServiceInitInfoTag) == 4);
}
#endif
