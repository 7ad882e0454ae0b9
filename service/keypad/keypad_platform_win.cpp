/*
 * Finds the keypad through HID searches that start from something already known: the volume path
 * of a dongle, or the device path of the KestroOne's Wi-Fi interface. Both searches ask for the
 * same report size and tell the caller whether their starting point was known. When an open keypad
 * is lost, the device view and the volume root together decide whether the dongle counts as
 * removed.
 */
#include <windows.h>

#include "hid/hid_device_tree.h"
#include "keypad/keypad_platform.h"
#include "log/zd_log.h"

namespace {

constexpr int kDiskDepth = 2;
constexpr size_t kPathSize = 4096;

void logLoss(const char* text) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "_Kestro_Usb_UsbKeypadReadThread : %s",
               text);
}

}  // namespace

hid_device* zd_Kestro_Usb_OpenOnVolume(int32_t vendorId, int32_t productId, const char* volumePath,
                                       int hidDepth, bool& searched) {
    searched = volumePath != nullptr;
    if (!searched) {
        return nullptr;
    }
    return hid_openForReportSizeAndHubForWin(
        static_cast<unsigned short>(vendorId), static_cast<unsigned short>(productId),
        ZD_KESTRO_KEYPAD_REPORT_SIZE, ZD_KESTRO_KEYPAD_REPORT_SIZE, volumePath, hidDepth,
        kDiskDepth);
}

hid_device* zd_Kestro_Usb_OpenKestroOneByIdentity(const tZd_Kestro_Usb_DeviceViewTag& view,
                                                  const tZd_KestroWifi_FoundInterfaceTag& ids,
                                                  bool& identityKnown) {
    // The string's size stays 4096 whatever the getter writes, so the path is passed on with
    // c_str() and ends at its first zero, not at size().
    std::string path(kPathSize, '\0');
    identityKnown = view.getKestroOneDevicePath(path.data(), path.size()) == 1;
    if (!identityKnown) {
        return nullptr;
    }
    return hid_openForReportSizeAndHidCompositeForWin(
        static_cast<unsigned short>(ids.vendorId), static_cast<unsigned short>(ids.productId),
        ZD_KESTRO_KEYPAD_REPORT_SIZE, ZD_KESTRO_KEYPAD_REPORT_SIZE, path.c_str(), 2, 2);
}

bool zd_Kestro_Usb_VolumeExists(const std::string& volumeRoot) {
    // Any failure of the query gives this value, so a root whose attributes cannot be read counts
    // as gone too.
    return GetFileAttributesA(volumeRoot.c_str()) != INVALID_FILE_ATTRIBUTES;
}

tZd_Kestro_Usb_LossTag zd_Kestro_Usb_KeypadLost(const tZd_Kestro_Usb_DeviceViewTag& view,
                                                const std::string& volumeRoot) {
    const bool dongleWithVolume = view.isWifiDevice() == 1 || view.isPlainDongle() == 1;
    // A KestroOne is reported removed here even when isWifiDevice() returns 1; its volume is not
    // consulted.
    if (view.getDeviceModel() == ZD_KESTRO_MODEL_KESTRO_ONE || !dongleWithVolume) {
        logLoss("device is disconnected 1\n");
        return {.removed = true, .volumePresent = true};
    }
    logLoss("usb is close \n");
    if (view.isTestDevice() == 1) {
        logLoss("device is disconnected for test\n");
        return {.removed = true, .volumePresent = true};
    }
    // This and the next branch return the same verdict and differ only in the log: 3 means no root
    // was known, 2 that the known root is gone.
    if (volumeRoot.empty()) {
        logLoss("device is disconnected 3\n");
        return {.removed = true, .volumePresent = false};
    }
    if (!zd_Kestro_Usb_VolumeExists(volumeRoot)) {
        logLoss("device is disconnected 2\n");
        return {.removed = true, .volumePresent = false};
    }
    // The volume is still mounted: the keypad alone went away (or is being re-enumerated); the
    // volume watch of the search reports the dongle once the volume goes too.
    return {.removed = false, .volumePresent = true};
}
