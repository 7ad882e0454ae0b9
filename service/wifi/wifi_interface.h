// Which interface the link opens: the dongle's Wi-Fi interface by the rules of its model, or the
// KestroOne interface, whose identity is kept for the keypad side until the link forgets it.
// Platform-free: the platform body (wifi_platform.h) only says how each open is made.
#pragma once

#include <stdint.h>
#include <wchar.h>

#include "hid/hid.h"

// Vendor and report size of every interface the link opens.
enum { ZD_WIFI_INTERFACE_VENDOR = 0x05DD, ZD_WIFI_INTERFACE_REPORT_SIZE = 2048 };

typedef struct tZd_WifiSearchTag {
    int32_t model;
    int32_t isTestDevice;
    const char* diskPath;         // volume of the dongle, or null
    const wchar_t* serialNumber;  // USB serial of the dongle, or null
} tZd_WifiSearch;

// Opens the interface for `search` (the first-generation product, then the second-generation
// ones, or for the KestroOne model its two products); null when nothing is found. `productId`
// receives the product id found. A KestroOne interface's identity is kept until
// zd_WifiInterface_ForgetKestroOne.
hid_device* zd_WifiInterface_Open(const tZd_WifiSearch* search, uint16_t* productId);
void zd_WifiInterface_ForgetKestroOne(void);

// The two opens every platform has: by the ids alone, and by the ids and the search's serial
// number. `secondGeneration` is 1 for the second-generation products.
hid_device* zd_WifiInterface_OpenByIds(const tZd_WifiSearch* search, unsigned short productId,
                                       int secondGeneration);
hid_device* zd_WifiInterface_OpenBySerialNumber(const tZd_WifiSearch* search,
                                                unsigned short productId, int secondGeneration);
