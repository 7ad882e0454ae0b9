/*
 * Plugs simulated dongles into a test machine, keeping a firmware object for each one that has HID
 * ids, and finds a device path through the HID search.
 */
#include "served_dongles.h"

#include <cstdlib>

#include "hid/hid_device_tree.h"

namespace kestro::test {

dongle::DongleFirmware* ServedDongles::plug(TemporaryMachine& machine, machine::Shape shape,
                                            const std::string& drive, dongle::WifiSetup setup) {
    machine::PlugOptions options;
    if (!drive.empty()) {
        options.drive = drive + ":";
    }
    // Without a drive the count of held dongles makes the key: with two held, "one2" and serial
    // "SNone2"; drive "E" gives "SNE".
    const std::string key = drive.empty() ? "one" + std::to_string(m_dongles.size()) : drive;
    options.serial = "SN" + key;
    machine.builder().add(shape, options);
    const machine::Machine& saved = machine.builder().save();
    const machine::PlugResult& plugged = machine.builder().plugged().back();
    if (plugged.hidIds.empty()) {
        return nullptr;
    }
    auto& served = m_dongles[key];
    // The map owns the firmware, so reusing a drive destroys the earlier object and leaves
    // pointers to it dangling.
    served = std::make_unique<dongle::DongleFirmware>(saved, plugged,
                                                      dongle::DongleSetup{std::move(setup), {}});
    return served.get();
}

QString kestroOneWifiPath(int32_t pid) {
    hid_path_serial_info* found = hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(
        0x05DD, static_cast<unsigned short>(pid), 2048, 2048, 2);
    if (found == nullptr) {
        return QString();
    }
    // fromLatin1 copies the text, so the path outlives the frees below.
    const QString path = QString::fromLatin1(found->path);
    std::free(found->path);
    std::free(found->serialNumber);
    std::free(found);
    return path;
}

}  // namespace kestro::test
