// What the link engine needs from the platform: the search for the dongle's Wi-Fi interface,
// the KestroOne interface's identity, and plain file reading (firmware files, the test hook) on
// the paths the host gives. One body per platform: wifi_platform_win.cpp, wifi_platform_mac.cpp.
#pragma once

#include <stdint.h>
#include <wchar.h>

#include "hid/hid.h"

typedef struct tZd_WifiSearchTag {
    int32_t model;
    int32_t isTestDevice;
    const char* diskPath;         // volume of the dongle, or null
    const wchar_t* serialNumber;  // USB serial of the dongle, or null
} tZd_WifiSearch;

// Opens the dongle's Wi-Fi interface (2048-byte reports) by the rules of the model; null when
// nothing is found. `productId` receives the product id found. For the KestroOne model the
// interface's identity is kept until zd_WifiPlatform_ForgetKestroOne.
hid_device* zd_WifiPlatform_OpenInterface(const tZd_WifiSearch* search, uint16_t* productId);
void zd_WifiPlatform_ForgetKestroOne(void);

// A file opened for reading, or null.
typedef struct tZd_WifiFileTag tZd_WifiFile;
tZd_WifiFile* zd_WifiPlatform_OpenFile(const char* path);
// The size in bytes, or -1.
int64_t zd_WifiPlatform_FileSize(tZd_WifiFile* file);
// Bytes read (0 at the end or on an error).
uint32_t zd_WifiPlatform_ReadFile(tZd_WifiFile* file, uint8_t* buf, uint32_t size);
void zd_WifiPlatform_CloseFile(tZd_WifiFile* file);
