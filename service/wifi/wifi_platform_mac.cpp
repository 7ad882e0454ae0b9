// macOS: the Wi-Fi interface is found by serial number or by ids alone (there is no volume-path
// search); the KestroOne interface is remembered by its serial number. The dongle is identified
// from the folder that holds the running application bundle.
#include <libproc.h>
#include <unistd.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <mutex>

#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "vornik/device_info.h"
#include "wifi/wifi_platform.h"

namespace {

constexpr unsigned short kVendor = 0x05DD;
constexpr unsigned int kReportSize = 2048;
constexpr unsigned short kProducts[] = {0xE004, 0xE012, 0xE013, 0xE014};
constexpr unsigned short kKestroOneVx15 = 0xE009;
constexpr unsigned short kKestroOneVx25 = 0xE015;
// folder / Application.app / Contents / MacOS / executable
constexpr int kComponentsAboveBundleFolder = 4;

std::mutex _gp_kestroOneMutex;
wchar_t* _gp_pwcKestroWifiKestroOneSerialNumber = nullptr;

void logText(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "%s", text);
}

template <typename Open>
hid_device* openEachProduct(Open open, const char* firstLog, const char* secondLog,
                            uint16_t* productId) {
    for (unsigned short product : kProducts) {
        if (hid_device* device = open(product)) {
            if (product == kProducts[0]) {
                logText(firstLog);
            } else {
                zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, secondLog, product);
            }
            *productId = product;
            return device;
        }
    }
    return nullptr;
}

hid_device* openDongle(const tZd_WifiSearch* search, uint16_t* productId) {
    if (search->serialNumber != nullptr && !search->isTestDevice) {
        return openEachProduct(
            [search](unsigned short product) {
                return hid_openForReportSizeAndSerialNumber(kVendor, product, kReportSize,
                                                            kReportSize, search->serialNumber);
            },
            "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from sn \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from sn, PID = 0x%x\n", productId);
    }
    return openEachProduct(
        [](unsigned short product) {
            return hid_openForReportSize(kVendor, product, kReportSize, kReportSize);
        },
        "_Kestro_Wifi_UsbWifiReadThread : find device from other \n",
        "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from other, PID = 0x%x\n", productId);
}

hid_device* openKestroOne(uint16_t* productId) {
    for (unsigned short product : {kKestroOneVx15, kKestroOneVx25}) {
        wchar_t* serial = nullptr;
        hid_device* device =
            hid_openForReportSizeGetSN(kVendor, product, kReportSize, kReportSize, &serial);
        if (device == nullptr) {
            free(serial);
            continue;
        }
        logText(product == kKestroOneVx15
                    ? "_Kestro_Wifi_UsbWifiReadThread : VX15 KestroOne find device \n"
                    : "_Kestro_Wifi_UsbWifiReadThread : VX25 KestroOne find device \n");
        logText(serial != nullptr
                    ? "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, get sn \n"
                    : "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, no get sn \n");
        std::lock_guard lock(_gp_kestroOneMutex);
        free(_gp_pwcKestroWifiKestroOneSerialNumber);
        _gp_pwcKestroWifiKestroOneSerialNumber = serial;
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
    free(_gp_pwcKestroWifiKestroOneSerialNumber);
    _gp_pwcKestroWifiKestroOneSerialNumber = nullptr;
}

struct tZd_WifiFileTag {
    FILE* stream;
};

tZd_WifiFile* zd_WifiPlatform_OpenFile(const char* path) {
    FILE* stream = fopen(path, "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    auto* file = static_cast<tZd_WifiFile*>(malloc(sizeof(tZd_WifiFile)));
    if (file == nullptr) {
        fclose(stream);
        return nullptr;
    }
    file->stream = stream;
    return file;
}

int64_t zd_WifiPlatform_FileSize(tZd_WifiFile* file) {
    if (fseeko(file->stream, 0, SEEK_END) != 0) {
        return -1;
    }
    const off_t size = ftello(file->stream);
    if (size < 0 || fseeko(file->stream, 0, SEEK_SET) != 0) {
        return -1;
    }
    return size;
}

uint32_t zd_WifiPlatform_ReadFile(tZd_WifiFile* file, uint8_t* buf, uint32_t size) {
    return static_cast<uint32_t>(fread(buf, 1, size, file->stream));
}

void zd_WifiPlatform_CloseFile(tZd_WifiFile* file) {
    fclose(file->stream);
    free(file);
}

extern "C" {

// The dongle is the one that holds the folder of the application bundle.
int32_t zd_License_DeviceInfoGet(struct DeviceInfo* record) {
    char path[PROC_PIDPATHINFO_MAXSIZE] = {};
    const int length = proc_pidpath(getpid(), path, sizeof path);
    if (length <= 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_License_GetMacAppPath : get app path failed, ret = 0x%08x\n", length);
        return ZD_ERROR_PROGRAM_PATH;
    }
    for (int i = 0; i < kComponentsAboveBundleFolder; ++i) {
        char* slash = strrchr(path, '/');
        if (slash == nullptr) {
            break;
        }
        *slash = '\0';
    }
    return License_DeviceInfoGet(path, record);
}

int32_t zd_Kestro_Wifi_GetKestroOneSerialNumberWideChar(wchar_t* buf, size_t count) {
    if (buf == nullptr || count == 0) {
        return 0;
    }
    buf[0] = L'\0';
    std::lock_guard lock(_gp_kestroOneMutex);
    if (_gp_pwcKestroWifiKestroOneSerialNumber == nullptr ||
        wcslen(_gp_pwcKestroWifiKestroOneSerialNumber) >= count) {
        return 0;
    }
    wcscpy(buf, _gp_pwcKestroWifiKestroOneSerialNumber);
    return 1;
}

// The macOS build remembers the KestroOne interface by serial number only.
int32_t zd_Kestro_Wifi_GetKestroOneDevicePath(char* buf, size_t size) {
    if (buf != nullptr && size > 0) {
        buf[0] = '\0';
    }
    return 0;
}

}  // extern "C"
