// What the keypad driver reads about the device the library serves: the device model and flags
// that the Wi-Fi part decided at initialisation, the volume and serial number of the dongle,
// the KestroOne interface, the dongle driver's presence, and the Wi-Fi interface the reader
// opened. The library reads them from the Wi-Fi part (kestro_usb_wifi.cpp); the signatures are
// the Wi-Fi part's own, so the driver's tests can stand in for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "tessaro/kestro_wifi.h"

struct tZd_Kestro_Usb_DeviceViewTag {
    int32_t (*getDeviceModel)(void);
    int32_t (*isWifiDevice)(void);
    int32_t (*isPlainDongle)(void);
    int32_t (*isTestDevice)(void);
    int32_t (*isUsbVolume)(void);  // the device was identified from a USB storage volume
    const char* (*getVolumePath)(void);
    const wchar_t* (*getVolumeSerialNumber)(void);
    int32_t (*getKestroOneDevicePath)(char* buf, size_t size);        // Windows
    int32_t (*getKestroOneSerialNumber)(wchar_t* buf, size_t count);  // macOS
    int32_t (*isDriverPresent)(void);
    void (*getFoundInterface)(tZd_KestroWifi_FoundInterfaceTag* out);
    int32_t (*waitForFoundInterface)(uint32_t timeoutMs, tZd_KestroWifi_FoundInterfaceTag* out);
    void (*setFoundInterfaceIds)(int32_t vendorId, int32_t productId);
};
