/*
 * Decides which device model the process works with and keeps the answer for the rest of the
 * service. zd_Kestro_Wifi_PreInit stores a mode; zd_WifiModel_Decide then either takes the model
 * straight from that mode or, in normal mode, looks up the disk, sorts it by USB ids and lets a
 * local test file override the outcome. The getters only read this state. The numbers are atomic
 * but the strings are plain pointers, so deciding and clearing must happen while no engine thread
 * runs.
 */
#include "wifi/wifi_model.h"

#include <stdlib.h>
#include <string.h>
#include <atomic>

#include "log/zd_log.h"
#include "tessaro/kestro_wifi.h"
#include "util/file_system.h"
#include "util/zd_util.h"
#include "vornik/device_info.h"
#include "wifi/wifi_platform.h"

namespace {

constexpr uint32_t kVendorKestro = 0x05DD;
constexpr int kIdentifyTries = 11;
constexpr int64_t kIdentifyRetryUs = 1000000;
constexpr const char* kTestHookFile = "./testKestroWifi";

// Written by zd_Kestro_Wifi_Init before the threads start, read by every thread afterwards.
std::atomic<int32_t> _gp_zraModeTypeFromUI{0};
// HDD doubles as the value before any decision and after a clear.
std::atomic<int32_t> _gp_kestroDeviceModel{ZD_KESTRO_MODEL_HDD};
std::atomic<int32_t> _gp_bIsKestroWifiDevice{0};
std::atomic<int32_t> _gp_bIsKestroDevice{0};
std::atomic<int32_t> _gp_bIsUsbDeviceType{0};
std::atomic<int32_t> _gp_bIsTestKestroWifiDevice{0};
// These three strings are heap copies owned here and freed by zd_WifiModel_Clear; any of them can
// be null.
char* _gp_pKestroWifiDiskPathFromModel = nullptr;
char* _gp_pKestroWifiDiskPath = nullptr;
wchar_t* _gp_pwcKestroWifiDiskSerialNumber = nullptr;

void log(uint32_t level, const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, level, "%s", text);
}

// Takes the length separately because the source may lack a terminator. The caller frees the
// result, which is null when memory runs out.
char* copyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy != nullptr) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// The serial number as a wide string: the C library's multibyte conversion, or byte by byte
// when the text is not valid in the current locale.
wchar_t* wideSerial(const char* serial, size_t length) {
    // One extra zeroed element keeps the result terminated even when the conversion fills `length`
    // characters.
    wchar_t* wide = static_cast<wchar_t*>(calloc(length + 1, sizeof(wchar_t)));
    if (wide == nullptr) {
        return nullptr;
    }
    // mbstowcs needs a terminated text, which the device record does not promise, hence the
    // temporary copy.
    char* text = copyText(serial, length);
    if (text == nullptr) {
        free(wide);
        return nullptr;
    }
    // A failed conversion may already have written some characters, so the loop starts again from
    // index 0.
    if (mbstowcs(wide, text, length + 1) == static_cast<size_t>(-1)) {
        for (size_t i = 0; i < length; ++i) {
            // The cast stops sign extension: byte 0xE9 becomes character 0xE9, not a negative
            // value where char is signed.
            wide[i] = static_cast<unsigned char>(text[i]);
        }
        wide[length] = L'\0';
    }
    free(text);
    return wide;
}

// Sets model and Wi-Fi flag together; the flag is what makes zd_Kestro_Wifi_Init start the engine.
void setWifiModel(int32_t model, const char* name) {
    _gp_kestroDeviceModel = model;
    _gp_bIsKestroWifiDevice = 1;
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device mode = %s \n",
               name);
}

// Keeps the path only if it exists. Otherwise the pointer stays null and identify() uses the
// lookup without a path.
void keepModelDiskPath(const char* modelDiskPath) {
    if (modelDiskPath == nullptr || modelDiskPath[0] == '\0') {
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : parameter isn't set model disk path\n");
    } else if (zd_Util_GetPathKind(modelDiskPath) == ZD_PATH_ABSENT) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
                   "zd_Kestro_Wifi_Init : model disk path isn't exist, path = %s\n", modelDiskPath);
    } else {
        _gp_pKestroWifiDiskPathFromModel = copyText(modelDiskPath, strlen(modelDiskPath));
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
                   "zd_Kestro_Wifi_Init : model disk path = %s\n", modelDiskPath);
    }
    if (_gp_pKestroWifiDiskPathFromModel == nullptr) {
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : no model disk path\n");
    }
}

void classifyUsbDisk(const DeviceInfo& info) {
    // The ids arrive as hexadecimal text: "05DD" gives 0x05DD. Text that is not hexadecimal gives
    // 0, matches no known vendor and ends up as plain USB.
    const uint32_t vid = static_cast<uint32_t>(strtoul(info.vid, nullptr, 16));
    const uint32_t pid = static_cast<uint32_t>(strtoul(info.pid, nullptr, 16));
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "zd_Kestro_Wifi_Init : usb vid  = 0x%04x, pid = 0x%04x \n", vid, pid);
    const size_t pathLength = strnlen(info.diskPath, sizeof info.diskPath);
    _gp_pKestroWifiDiskPath = copyText(info.diskPath, pathLength);
    // Set for every USB disk, including those that turn out not to be dongles.
    _gp_bIsUsbDeviceType = 1;
    // Each regional model answers to two product ids. The second of each pair, 0xE012 to 0xE014,
    // is also among the products wifi_interface.cpp tries to open.
    if (vid == kVendorKestro && (pid == 0xE005 || pid == 0xE012)) {
        setWifiModel(ZD_KESTRO_MODEL_WW, "WW");
    } else if (vid == kVendorKestro && (pid == 0xE007 || pid == 0xE013)) {
        setWifiModel(ZD_KESTRO_MODEL_EMEA, "EMEA");
    } else if (vid == kVendorKestro && (pid == 0xE008 || pid == 0xE014)) {
        setWifiModel(ZD_KESTRO_MODEL_LA, "LA");
    } else if (vid == kVendorKestro && pid == 0xE003) {
        // This model sets its own flag but not the Wi-Fi one, so no engine is started for it.
        _gp_kestroDeviceModel = ZD_KESTRO_MODEL_KESTRO;
        _gp_bIsKestroDevice = 1;
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device mode = KESTRO \n");
    } else {
        _gp_kestroDeviceModel = ZD_KESTRO_MODEL_USB;
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device mode = USB \n");
    }
}

void keepSerialNumber(const DeviceInfo& info) {
    // Limits the reported length to one less than the field size, so a wrong length in the record
    // cannot cause a read past the field.
    const size_t length = info.serialNumberLen < sizeof info.serialNumber
                              ? info.serialNumberLen
                              : sizeof info.serialNumber - 1;
    _gp_pwcKestroWifiDiskSerialNumber = wideSerial(info.serialNumber, length);
    if (_gp_pwcKestroWifiDiskSerialNumber == nullptr) {
        log(ZD_LOG_LEVEL_ERROR,
            "zd_Kestro_Wifi_Init : _gp_pwcKestroWifiDiskSerialNumber == NULL \n");
        return;
    }
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "zd_Kestro_Wifi_Init : device serial number = %.*s\n", static_cast<int>(length),
               info.serialNumber);
}

// Up to eleven lookups a second apart (the volume may still be mounting).
int32_t identify() {
    DeviceInfo info;
    int32_t result = 0;
    for (int attempt = 0; attempt < kIdentifyTries; ++attempt) {
        // Cleared for each attempt so that nothing from a failed lookup is left in the record.
        memset(&info, 0, sizeof info);
        result = _gp_pKestroWifiDiskPathFromModel != nullptr
                     ? zd_License_DeviceInfoGetFromPath(_gp_pKestroWifiDiskPathFromModel, &info)
                     : zd_License_DeviceInfoGet(&info);
        if (result == 0) {
            break;
        }
        // The last attempt returns without sleeping, so eleven failures cost ten pauses, about ten
        // seconds, on the caller's thread.
        if (attempt == kIdentifyTries - 1) {
            log(ZD_LOG_LEVEL_ERROR, "zd_Kestro_Wifi_Init : device info get failed, rttry stop\n");
            return result;
        }
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "zd_Kestro_Wifi_Init : device info get failed, retry = %d\n", attempt);
        zd_Util_SleepUs(kIdentifyRetryUs);
    }
    if (info.deviceType == DEVICE_TYPE_USB_STORAGE) {
        classifyUsbDisk(info);
    } else {
        _gp_kestroDeviceModel = ZD_KESTRO_MODEL_HDD;
        log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device mode = HDD \n");
    }
    // Depends on classifyUsbDisk having set the flag. The serial serves to find the dongle's
    // interface, so other disks do without it, and a failed copy is logged but does not fail the
    // lookup.
    if (_gp_bIsKestroWifiDevice) {
        keepSerialNumber(info);
    }
    return 0;
}

// A regular file "testKestroWifi" in the current folder turns the device into a test Wi-Fi
// dongle; its first byte chooses the model.
void applyTestHook() {
    if (zd_Util_GetPathKind(kTestHookFile) != ZD_PATH_REGULAR_FILE) {
        return;
    }
    uint8_t first = 0;
    // A file that cannot be opened or is empty leaves `first` at 0, which selects WW below.
    if (tZd_WifiFile* file = zd_WifiPlatform_OpenFile(kTestHookFile)) {
        if (zd_WifiPlatform_ReadFile(file, &first, 1) != 1) {
            first = 0;
        }
        zd_WifiPlatform_CloseFile(file);
    }
    _gp_bIsTestKestroWifiDevice = 1;
    _gp_bIsKestroWifiDevice = 1;
    // Only the first byte counts: '1' is EMEA, '2' is LA and anything else is WW, so a file
    // holding "25" selects LA.
    _gp_kestroDeviceModel = first == '1'   ? ZD_KESTRO_MODEL_EMEA
                            : first == '2' ? ZD_KESTRO_MODEL_LA
                                           : ZD_KESTRO_MODEL_WW;
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_INFO,
               "zd_Kestro_Wifi_Init : test kestro wifi device, model = %d\n",
               _gp_kestroDeviceModel.load());
}

}  // namespace

// Leaves the stored mode alone, so a later init works with the same mode. Pointers handed out
// earlier by the path and serial getters are invalid after this.
void zd_WifiModel_Clear(void) {
    free(_gp_pKestroWifiDiskPathFromModel);
    free(_gp_pKestroWifiDiskPath);
    free(_gp_pwcKestroWifiDiskSerialNumber);
    _gp_pKestroWifiDiskPathFromModel = nullptr;
    _gp_pKestroWifiDiskPath = nullptr;
    _gp_pwcKestroWifiDiskSerialNumber = nullptr;
    _gp_kestroDeviceModel = ZD_KESTRO_MODEL_HDD;
    _gp_bIsKestroWifiDevice = 0;
    _gp_bIsKestroDevice = 0;
    _gp_bIsUsbDeviceType = 0;
    _gp_bIsTestKestroWifiDevice = 0;
}

// Drops only the flag; the model and the strings stay readable.
void zd_WifiModel_ClearWifiDevice(void) {
    _gp_bIsKestroWifiDevice = 0;
}

int32_t zd_WifiModel_Decide(const char* modelDiskPath) {
    // Starting from a cleared state frees the strings of an earlier decision and keeps its flags
    // from leaking into this one.
    zd_WifiModel_Clear();
    switch (_gp_zraModeTypeFromUI.load()) {
        case ZD_KESTRO_MODE_NORMAL:
            break;
        case ZD_KESTRO_MODE_KESTRO_ONE:
            // The fixed modes return before any disk lookup, so the disk path and serial number
            // stay null for them.
            setWifiModel(ZD_KESTRO_MODEL_KESTRO_ONE, "KestroOne");
            return 0;
        case ZD_KESTRO_MODE_TOLLBAY:
            // The Wi-Fi flag stays 0 here, so initialisation succeeds without an engine.
            _gp_kestroDeviceModel = ZD_KESTRO_MODEL_TOLLBAY;
            log(ZD_LOG_LEVEL_INFO, "zd_Kestro_Wifi_Init : device mode = Tollbay \n");
            return 0;
        case ZD_KESTRO_MODE_LINUX_KESTRO:
            setWifiModel(ZD_KESTRO_MODEL_LINUX_KESTRO, "LinuxKestro");
            return 0;
        default:
            zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                       "zd_Kestro_Wifi_Init : zra mode type error, mode = %d \n",
                       _gp_zraModeTypeFromUI.load());
            return ZD_ERROR_BAD_MODE;
    }
    keepModelDiskPath(modelDiskPath);
    const int32_t result = identify();
    // Runs after the lookup, even a failed one, so that the test file has the last word on the
    // model; the returned result is still the lookup's.
    applyTestHook();
    return result;
}

extern "C" {

// Only stores the mode, without checking it; an unknown value is reported by the next
// zd_WifiModel_Decide. It therefore has to be called before zd_Kestro_Wifi_Init.
void zd_Kestro_Wifi_PreInit(int32_t mode) {
    _gp_zraModeTypeFromUI = mode;
}

int32_t zd_License_DeviceInfoGetFromPath(const char* path, struct DeviceInfo* record) {
    // An empty path is refused here, before it reaches the device library.
    if (path == nullptr || path[0] == '\0') {
        return ZD_ERROR_BAD_MODE;
    }
    return License_DeviceInfoGet(path, record);
}

int32_t zd_Kestro_Wifi_IsTestKestroWifiDevice(void) {
    return _gp_bIsTestKestroWifiDevice;
}

// Null unless the disk lookup found a Wi-Fi dongle and the copy succeeded. The model keeps
// ownership, so callers must neither free it nor hold it past a clear.
const wchar_t* zd_Kestro_Wifi_GetDiskSerialNumberWideChar(void) {
    return _gp_pwcKestroWifiDiskSerialNumber;
}

const char* zd_Kestro_Wifi_GetDiskPath(void) {
    return _gp_pKestroWifiDiskPath;
}

int32_t zd_Kestro_Wifi_IsKestroWifiDevice(void) {
    return _gp_bIsKestroWifiDevice != 0 ? 1 : 0;
}

int32_t zd_Kestro_Wifi_IsKestroDevice(void) {
    return _gp_bIsKestroDevice;
}

int32_t zd_Kestro_Wifi_IsUsbDeviceType(void) {
    return _gp_bIsUsbDeviceType;
}

int32_t zd_Kestro_Wifi_GetkestroDeviceModel(void) {
    return _gp_kestroDeviceModel;
}

int32_t zd_Kestro_Wifi_GetLinuxKestroModel(void) {
    return 0;
}

}  // extern "C"
