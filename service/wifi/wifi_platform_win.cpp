// Windows: the Wi-Fi interface is found by the test device's ids, through the USB hub of the
// dongle's volume, by serial number or by ids alone; the KestroOne interface is remembered by
// its device path. Files are read through the Windows file calls, which take the host's paths.
#include <windows.h>

#include <stdlib.h>
#include <string.h>
#include <mutex>

#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "vornik/device_info.h"
#include "wifi/wifi_platform.h"

namespace {

constexpr unsigned short kVendor = 0x05DD;
constexpr unsigned int kReportSize = 2048;
constexpr unsigned short kFirstGeneration = 0xE004;
constexpr unsigned short kSecondGeneration[] = {0xE012, 0xE013, 0xE014};
constexpr unsigned short kKestroOneVx15 = 0xE009;
constexpr unsigned short kKestroOneVx25 = 0xE015;

std::mutex _gp_kestroOneMutex;
char* _gp_pcKestroWifiKestroOneDevicePath = nullptr;

void logText(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "%s", text);
}

void logProduct(const char* format, unsigned short productId) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, format, productId);
}

// The first-generation interface, then the three second-generation ones, with one search.
template <typename Open>
hid_device* openFirstThenSecond(Open open, const char* firstLog, const char* secondLog,
                                uint16_t* productId) {
    if (hid_device* device = open(kFirstGeneration, false)) {
        logText(firstLog);
        *productId = kFirstGeneration;
        return device;
    }
    for (unsigned short product : kSecondGeneration) {
        if (hid_device* device = open(product, true)) {
            logProduct(secondLog, product);
            *productId = product;
            return device;
        }
    }
    return nullptr;
}

hid_device* openDongle(const tZd_WifiSearch* search, uint16_t* productId) {
    if (search->isTestDevice) {
        return openFirstThenSecond(
            [](unsigned short product, bool) {
                return hid_openForReportSize(kVendor, product, kReportSize, kReportSize);
            },
            "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from test \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from test, PID = 0x%x\n", productId);
    }
    if (search->diskPath != nullptr) {
        return openFirstThenSecond(
            [search](unsigned short product, bool secondGeneration) {
                return hid_openForReportSizeAndHubForWin(kVendor, product, kReportSize, kReportSize,
                                                         search->diskPath, secondGeneration ? 2 : 3,
                                                         2);
            },
            "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from hub \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from hub, PID = 0x%x\n", productId);
    }
    if (search->serialNumber != nullptr) {
        return openFirstThenSecond(
            [search](unsigned short product, bool) {
                return hid_openForReportSizeAndSerialNumber(kVendor, product, kReportSize,
                                                            kReportSize, search->serialNumber);
            },
            "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from sn \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from sn, PID = 0x%x\n", productId);
    }
    return openFirstThenSecond(
        [](unsigned short product, bool) {
            return hid_openForReportSize(kVendor, product, kReportSize, kReportSize);
        },
        "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from other \n",
        "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from other, PID = 0x%x\n", productId);
}

hid_device* openKestroOne(uint16_t* productId) {
    for (unsigned short product : {kKestroOneVx15, kKestroOneVx25}) {
        char* path = nullptr;
        hid_device* device = hid_openForReportSizeGetDevicePathForWin(kVendor, product, kReportSize,
                                                                      kReportSize, &path);
        if (device == nullptr) {
            free(path);
            continue;
        }
        logText(product == kKestroOneVx15
                    ? "_Kestro_Wifi_UsbWifiReadThread : VX15 KestroOne find device \n"
                    : "_Kestro_Wifi_UsbWifiReadThread : VX25 KestroOne find device \n");
        logText(
            path != nullptr
                ? "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, get device path \n"
                : "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, no get device path \n");
        std::lock_guard lock(_gp_kestroOneMutex);
        free(_gp_pcKestroWifiKestroOneDevicePath);
        _gp_pcKestroWifiKestroOneDevicePath = path;
        *productId = product;
        return device;
    }
    return nullptr;
}

}  // namespace

hid_device* zd_WifiPlatform_OpenInterface(const tZd_WifiSearch* search, uint16_t* productId) {
    if (search->model >= ZD_KESTRO_MODEL_WW && search->model <= ZD_KESTRO_MODEL_RESERVED) {
        return openDongle(search, productId);
    }
    if (search->model == ZD_KESTRO_MODEL_KESTRO_ONE) {
        return openKestroOne(productId);
    }
    return nullptr;
}

void zd_WifiPlatform_ForgetKestroOne(void) {
    std::lock_guard lock(_gp_kestroOneMutex);
    free(_gp_pcKestroWifiKestroOneDevicePath);
    _gp_pcKestroWifiKestroOneDevicePath = nullptr;
}

struct tZd_WifiFileTag {
    HANDLE handle;
};

tZd_WifiFile* zd_WifiPlatform_OpenFile(const char* path) {
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    auto* file = static_cast<tZd_WifiFile*>(malloc(sizeof(tZd_WifiFile)));
    if (file == nullptr) {
        CloseHandle(handle);
        return nullptr;
    }
    file->handle = handle;
    return file;
}

int64_t zd_WifiPlatform_FileSize(tZd_WifiFile* file) {
    DWORD high = 0;
    const DWORD low = GetFileSize(file->handle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        return -1;
    }
    return static_cast<int64_t>(high) << 32 | low;
}

uint32_t zd_WifiPlatform_ReadFile(tZd_WifiFile* file, uint8_t* buf, uint32_t size) {
    DWORD done = 0;
    if (!ReadFile(file->handle, buf, size, &done, nullptr)) {
        return 0;
    }
    return done;
}

void zd_WifiPlatform_CloseFile(tZd_WifiFile* file) {
    CloseHandle(file->handle);
    free(file);
}

extern "C" {

// The host made its own folder the current folder before loading the library.
int32_t zd_License_DeviceInfoGet(struct DeviceInfo* record) {
    return License_DeviceInfoGet(nullptr, record);
}

int32_t zd_Kestro_Wifi_GetKestroOneDevicePath(char* buf, size_t size) {
    if (buf == nullptr || size == 0) {
        return 0;
    }
    buf[0] = '\0';
    std::lock_guard lock(_gp_kestroOneMutex);
    if (_gp_pcKestroWifiKestroOneDevicePath == nullptr ||
        strlen(_gp_pcKestroWifiKestroOneDevicePath) >= size) {
        return 0;
    }
    strcpy(buf, _gp_pcKestroWifiKestroOneDevicePath);
    return 1;
}

// The Windows build remembers the KestroOne interface by path only.
int32_t zd_Kestro_Wifi_GetKestroOneSerialNumberWideChar(wchar_t* buf, size_t count) {
    if (buf != nullptr && count > 0) {
        buf[0] = L'\0';
    }
    return 0;
}

}  // extern "C"
