// Windows: the Wi-Fi interface is found by the test device's ids, through the USB hub of the
// dongle's volume, by serial number or by ids alone; the KestroOne interface is known by its
// device path. Files are read through the Windows file calls, which take the host's paths.
#include <windows.h>

#include <stdlib.h>

#include "hid/hid_device_tree.h"
#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "vornik/device_info.h"
#include "wifi/wifi_platform.h"

namespace {

// The Wi-Fi interface that shares a device-tree ancestor with the dongle's volume: two levels
// above the volume, and two levels above the interface on a second-generation dongle, three on
// a first-generation one.
hid_device* openThroughHub(const tZd_WifiSearch* search, unsigned short productId,
                           int secondGeneration) {
    return hid_openForReportSizeAndHubForWin(
        ZD_WIFI_INTERFACE_VENDOR, productId, ZD_WIFI_INTERFACE_REPORT_SIZE,
        ZD_WIFI_INTERFACE_REPORT_SIZE, search->diskPath, secondGeneration ? 2 : 3, 2);
}

}  // namespace

// The test device by its ids; else through the hub of the dongle's volume, by serial number, or
// by the ids alone.
tZd_WifiOpenWay zd_WifiPlatform_DongleOpenWay(const tZd_WifiSearch* search) {
    if (search->isTestDevice) {
        return {zd_WifiInterface_OpenByIds,
                "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from test \n",
                "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from test, PID = 0x%x\n"};
    }
    if (search->diskPath != nullptr) {
        return {openThroughHub, "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from hub \n",
                "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from hub, PID = 0x%x\n"};
    }
    if (search->serialNumber != nullptr) {
        return {zd_WifiInterface_OpenBySerialNumber,
                "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from sn \n",
                "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from sn, PID = 0x%x\n"};
    }
    return {zd_WifiInterface_OpenByIds,
            "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from other \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from other, PID = 0x%x\n"};
}

// The KestroOne interface is known by its device path.
hid_device* zd_WifiPlatform_OpenKestroOne(unsigned short productId,
                                          tZd_KestroOneIdentity* identity) {
    return hid_openForReportSizeGetDevicePathForWin(
        ZD_WIFI_INTERFACE_VENDOR, productId, ZD_WIFI_INTERFACE_REPORT_SIZE,
        ZD_WIFI_INTERFACE_REPORT_SIZE, &identity->devicePath);
}

const char* zd_WifiPlatform_KestroOneIdentityLog(const tZd_KestroOneIdentity* identity) {
    return identity->devicePath != nullptr
               ? "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, get device path \n"
               : "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, no get device path \n";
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

}  // extern "C"
