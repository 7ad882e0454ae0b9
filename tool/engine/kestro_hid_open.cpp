/*
 * Chooses the product id and search depth by which the hid layer looks for a dongle's HID
 * interface.
 */
#include "kestro_hid_open.h"

#include "hid/hid_device_tree.h"
#include "kestro_usb_ids.h"

using namespace kestro_usb;

namespace {

constexpr int kSearchDepth = 2;
constexpr int kFirstGenerationHidDepth = 3;

}  // namespace

hid_device* kestro_openBehindVolume(int32_t vid, int32_t pid, const QString& root,
                                    unsigned reportSize) {
    const QByteArray rootBytes = root.toLatin1();
    const bool secondGeneration = isSecondGeneration(vid, pid);
    // A pid of 0xE012 is searched under its own id with depth 2; 0xE003 is searched as 0xE004 with
    // depth 3.
    return hid_openForReportSizeAndHubForWin(
        kVendorId, static_cast<unsigned short>(secondGeneration ? pid : kWifiHidVx10), reportSize,
        reportSize, rootBytes.constData(),
        secondGeneration ? kSearchDepth : kFirstGenerationHidDepth, kSearchDepth);
}
