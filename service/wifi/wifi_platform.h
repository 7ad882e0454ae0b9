// What the link engine needs from the platform: how the dongle's and the KestroOne's interfaces
// are opened, the dongle the program runs from, and plain file reading (firmware files, the test
// hook) on the paths the host gives. One body per platform: wifi_platform_win.cpp,
// wifi_platform_mac.cpp.
#pragma once

#include <stdint.h>
#include <wchar.h>

#include "hid/hid.h"
#include "wifi/wifi_interface.h"

// One way of opening the dongle's interface, with the log lines that name it: the first is
// logged as it stands for the first-generation product, the second with the product id.
typedef struct tZd_WifiOpenWayTag {
    hid_device* (*open)(const tZd_WifiSearch* search, unsigned short productId,
                        int secondGeneration);
    const char* firstGenerationLog;
    const char* secondGenerationLog;
} tZd_WifiOpenWay;

// The way that suits what `search` knows (test device, volume, serial number or ids alone).
tZd_WifiOpenWay zd_WifiPlatform_DongleOpenWay(const tZd_WifiSearch* search);

// What the platform knows of an open KestroOne interface; each field malloc'ed or null.
typedef struct tZd_KestroOneIdentityTag {
    wchar_t* serialNumber;
    char* devicePath;
} tZd_KestroOneIdentity;

// Opens the KestroOne interface of `productId`, filling `identity` (also on failure: the caller
// frees it then).
hid_device* zd_WifiPlatform_OpenKestroOne(unsigned short productId,
                                          tZd_KestroOneIdentity* identity);
// The log line that says whether the identity was learnt.
const char* zd_WifiPlatform_KestroOneIdentityLog(const tZd_KestroOneIdentity* identity);

// A file opened for reading, or null.
typedef struct tZd_WifiFileTag tZd_WifiFile;
tZd_WifiFile* zd_WifiPlatform_OpenFile(const char* path);
// The size in bytes, or -1.
int64_t zd_WifiPlatform_FileSize(tZd_WifiFile* file);
// Bytes read (0 at the end or on an error).
uint32_t zd_WifiPlatform_ReadFile(tZd_WifiFile* file, uint8_t* buf, uint32_t size);
void zd_WifiPlatform_CloseFile(tZd_WifiFile* file);
