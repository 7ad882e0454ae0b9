/*
 * Opens the keypad by the serial number the device view supplies, takes a volume as present when
 * stat succeeds on its root, and answers each keypad loss with the same verdict, without looking
 * at the view or the volume.
 */
#include <sys/stat.h>

#include "keypad/keypad_platform.h"
#include "log/zd_log.h"

namespace {

// Counted in wchar_t elements, not bytes: with the 4-byte wchar_t of macOS the buffer takes 1024
// bytes.
constexpr size_t kSerialNumberCount = 256;

}  // namespace

hid_device* zd_Kestro_Usb_OpenOnVolume(int32_t, int32_t, const char*, int, bool& searched) {
    searched = false;
    return nullptr;
}

hid_device* zd_Kestro_Usb_OpenKestroOneByIdentity(const tZd_Kestro_Usb_DeviceViewTag& view,
                                                  const tZd_KestroWifi_FoundInterfaceTag& ids,
                                                  bool& identityKnown) {
    wchar_t serialNumber[kSerialNumberCount] = {};
    // Only a return of 1 counts as known. A null result with identityKnown still true means that
    // the search by serial number opened nothing.
    identityKnown = view.getKestroOneSerialNumber(serialNumber, kSerialNumberCount) == 1;
    if (!identityKnown) {
        return nullptr;
    }
    return hid_openForReportSizeAndSerialNumber(
        static_cast<unsigned short>(ids.vendorId), static_cast<unsigned short>(ids.productId),
        ZD_KESTRO_KEYPAD_REPORT_SIZE, ZD_KESTRO_KEYPAD_REPORT_SIZE, serialNumber);
}

bool zd_Kestro_Usb_VolumeExists(const std::string& volumeRoot) {
    struct stat status {};
    return ::stat(volumeRoot.c_str(), &status) == 0;
}

tZd_Kestro_Usb_LossTag zd_Kestro_Usb_KeypadLost(const tZd_Kestro_Usb_DeviceViewTag&,
                                                const std::string&) {
    zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
               "_Kestro_Usb_UsbKeypadReadThread : device is disconnected \n");
    return {.removed = true, .volumePresent = true};
}
