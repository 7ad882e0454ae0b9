// macOS: the Wi-Fi interface is found by serial number or by ids alone (there is no volume-path
// search); the KestroOne interface is known by its serial number. The dongle is identified from
// the folder that holds the running application bundle.
#include <libproc.h>
#include <unistd.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "vornik/device_info.h"
#include "wifi/wifi_platform.h"

namespace {

// folder / Application.app / Contents / MacOS / executable
constexpr int kComponentsAboveBundleFolder = 4;

}  // namespace

// A serial number known from the volume finds the dongle; the test device and a dongle without
// one are found by their ids.
tZd_WifiOpenWay zd_WifiPlatform_DongleOpenWay(const tZd_WifiSearch* search) {
    if (search->serialNumber != nullptr && !search->isTestDevice) {
        return {zd_WifiInterface_OpenBySerialNumber,
                "_Kestro_Wifi_UsbWifiReadThread : VX10 find device from sn \n",
                "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from sn, PID = 0x%x\n"};
    }
    return {zd_WifiInterface_OpenByIds,
            "_Kestro_Wifi_UsbWifiReadThread : find device from other \n",
            "_Kestro_Wifi_UsbWifiReadThread : VX20 find device from other, PID = 0x%x\n"};
}

// The KestroOne interface is known by its serial number.
hid_device* zd_WifiPlatform_OpenKestroOne(unsigned short productId,
                                          tZd_KestroOneIdentity* identity) {
    return hid_openForReportSizeGetSN(ZD_WIFI_INTERFACE_VENDOR, productId,
                                      ZD_WIFI_INTERFACE_REPORT_SIZE, ZD_WIFI_INTERFACE_REPORT_SIZE,
                                      &identity->serialNumber);
}

const char* zd_WifiPlatform_KestroOneIdentityLog(const tZd_KestroOneIdentity* identity) {
    return identity->serialNumber != nullptr
               ? "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, get sn \n"
               : "_Kestro_Wifi_UsbWifiReadThread : KestroOne find device, no get sn \n";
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

}  // extern "C"
