/*
 * Finds and opens the HID interface the link talks to, and keeps the identity of an open KestroOne
 * interface. zd_WifiInterface_Open picks the route by model: dongles go through the open function
 * the platform supplies, KestroOne through the platform's own open, which also fills in an
 * identity. That identity is shared state under one mutex: a successful open replaces it,
 * ForgetKestroOne empties it, and the two C getters copy it out.
 */
#include "wifi/wifi_interface.h"

#include <stdlib.h>
#include <string.h>
#include <mutex>

#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "wifi/wifi_platform.h"

namespace {

constexpr unsigned short kFirstGeneration = 0xE004;
constexpr unsigned short kSecondGeneration[] = {0xE012, 0xE013, 0xE014};
constexpr unsigned short kKestroOneVx15 = 0xE009;
constexpr unsigned short kKestroOneVx25 = 0xE015;

// The identity of the KestroOne interface the reader has open; the keypad side copies it out.
std::mutex gKestroOneMutex;
tZd_KestroOneIdentity gKestroOne = {};

void logText(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "%s", text);
}

// Frees both strings and zeroes the record, so a second call on the same record only frees nulls.
void freeIdentity(tZd_KestroOneIdentity* identity) {
    free(identity->serialNumber);
    free(identity->devicePath);
    *identity = {};
}

hid_device* openDongle(const tZd_WifiSearch* search, uint16_t* productId) {
    const tZd_WifiOpenWay way = zd_WifiPlatform_DongleOpenWay(search);
    // The first product that opens wins, whatever the exact dongle model: 0xE004 is tried before
    // 0xE012, 0xE013 and 0xE014.
    if (hid_device* device = way.open(search, kFirstGeneration, 0)) {
        logText(way.firstGenerationLog);
        *productId = kFirstGeneration;
        return device;
    }
    for (unsigned short product : kSecondGeneration) {
        if (hid_device* device = way.open(search, product, 1)) {
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, way.secondGenerationLog, product);
            *productId = product;
            return device;
        }
    }
    return nullptr;
}

hid_device* openKestroOne(uint16_t* productId) {
    for (unsigned short product : {kKestroOneVx15, kKestroOneVx25}) {
        tZd_KestroOneIdentity identity = {};
        hid_device* device = zd_WifiPlatform_OpenKestroOne(product, &identity);
        if (device == nullptr) {
            // A failed open may still have filled part of the identity, so it is released before
            // the next product is tried.
            freeIdentity(&identity);
            continue;
        }
        logText(product == kKestroOneVx15
                    ? "_Kestro_Wifi_UsbWifiReadThread : VX15 KestroOne find device \n"
                    : "_Kestro_Wifi_UsbWifiReadThread : VX25 KestroOne find device \n");
        logText(zd_WifiPlatform_KestroOneIdentityLog(&identity));
        std::lock_guard lock(gKestroOneMutex);
        freeIdentity(&gKestroOne);
        // The strings change owner here: the struct copy hands over the pointers, so the local
        // `identity` must not be freed afterwards.
        gKestroOne = identity;
        *productId = product;
        return device;
    }
    return nullptr;
}

// Copies `text` into `buf` when it fits; `buf` holds an empty text otherwise.
template <typename Char>
int32_t copyOut(const Char* text, Char* buf, size_t count, size_t (*length)(const Char*)) {
    if (buf == nullptr || count == 0) {
        return 0;
    }
    buf[0] = Char{};
    // The terminator has to fit too: a text of 5 characters is refused with a count of 5 and
    // copied with 6.
    if (text == nullptr || length(text) >= count) {
        return 0;
    }
    memcpy(buf, text, (length(text) + 1) * sizeof(Char));
    return 1;
}

}  // namespace

hid_device* zd_WifiInterface_Open(const tZd_WifiSearch* search, uint16_t* productId) {
    if (search->model >= ZD_KESTRO_MODEL_WW && search->model <= ZD_KESTRO_MODEL_RESERVED) {
        return openDongle(search, productId);
    }
    if (search->model == ZD_KESTRO_MODEL_KESTRO_ONE) {
        return openKestroOne(productId);
    }
    return nullptr;
}

void zd_WifiInterface_ForgetKestroOne(void) {
    std::lock_guard lock(gKestroOneMutex);
    freeIdentity(&gKestroOne);
}

hid_device* zd_WifiInterface_OpenByIds(const tZd_WifiSearch*, unsigned short productId, int) {
    return hid_openForReportSize(ZD_WIFI_INTERFACE_VENDOR, productId, ZD_WIFI_INTERFACE_REPORT_SIZE,
                                 ZD_WIFI_INTERFACE_REPORT_SIZE);
}

hid_device* zd_WifiInterface_OpenBySerialNumber(const tZd_WifiSearch* search,
                                                unsigned short productId, int) {
    return hid_openForReportSizeAndSerialNumber(
        ZD_WIFI_INTERFACE_VENDOR, productId, ZD_WIFI_INTERFACE_REPORT_SIZE,
        ZD_WIFI_INTERFACE_REPORT_SIZE, search->serialNumber);
}

extern "C" {

int32_t zd_Kestro_Wifi_GetKestroOneSerialNumberWideChar(wchar_t* buf, size_t count) {
    // Held during the whole copy, because the reader thread can free these strings when the
    // interface closes. `count` is in wide characters, not bytes.
    std::lock_guard lock(gKestroOneMutex);
    return copyOut<wchar_t>(gKestroOne.serialNumber, buf, count, wcslen);
}

int32_t zd_Kestro_Wifi_GetKestroOneDevicePath(char* buf, size_t size) {
    std::lock_guard lock(gKestroOneMutex);
    return copyOut<char>(gKestroOne.devicePath, buf, size, strlen);
}

}  // extern "C"
