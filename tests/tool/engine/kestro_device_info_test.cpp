// The kind of a device from its USB ids, and the name lists and messages give it.
#include <gtest/gtest.h>

#include "kestro_device_info.h"

namespace {

struct IdsCase {
    int32_t vid;
    int32_t pid;
    KestroDeviceType type;
};

// Both ids count: 0xE003 is Kestro under vendor 0x05DD but USB under 0x0781. Two product ids can
// share a kind, as 0xE005 and 0xE012 both give KestroWW.
TEST(KestroDeviceInfo, TypeFollowsTheUsbIds) {
    const IdsCase cases[] = {
        {0x05DD, 0xE003, KestroDeviceType::Kestro},
        {0x05DD, 0xE005, KestroDeviceType::KestroWW},
        {0x05DD, 0xE012, KestroDeviceType::KestroWW},
        {0x05DD, 0xE007, KestroDeviceType::KestroEMEA},
        {0x05DD, 0xE013, KestroDeviceType::KestroEMEA},
        {0x05DD, 0xE008, KestroDeviceType::KestroLA},
        {0x05DD, 0xE014, KestroDeviceType::KestroLA},
        // The keypad and HID-only ids are no storage of the dongle's kind; unlisted ids neither.
        {0x05DD, 0xE002, KestroDeviceType::USB},
        {0x05DD, 0xE004, KestroDeviceType::USB},
        {0x05DD, 0xE009, KestroDeviceType::USB},
        {0x05DD, 0xE006, KestroDeviceType::USB},
        {0x0781, 0xE003, KestroDeviceType::USB},
    };
    for (const IdsCase& entry : cases) {
        // Ids are printed in hex on a failure, to match the table's notation.
        EXPECT_EQ(kestroDeviceTypeOf(entry.vid, entry.pid), entry.type)
            << std::hex << entry.vid << "/" << entry.pid;
    }
}

TEST(KestroDeviceInfo, DisplayNameIsTheKindAndTheVolumeOrTheSerialNumber) {
    // Path and serial number are both set for every row, so a name built from the wrong one fails:
    // KestroOne must show SN0042 and the storage kinds E:\.
    KestroDeviceInfoTag device;
    device.diskPath = QStringLiteral("E:\\");
    device.serialNumber = QStringLiteral("SN0042");
    // The cast in the last row makes a value that is none of the six kinds above it; it gets a
    // bare "Other", with neither volume nor serial number.
    const std::pair<KestroDeviceType, const char*> cases[] = {
        {KestroDeviceType::USB, "USB E:\\"},
        {KestroDeviceType::Kestro, "Kestro E:\\"},
        {KestroDeviceType::KestroWW, "KestroWW E:\\"},
        {KestroDeviceType::KestroEMEA, "KestroEMEA E:\\"},
        {KestroDeviceType::KestroLA, "KestroLA E:\\"},
        {KestroDeviceType::KestroOne, "KestroOne SN0042"},
        {static_cast<KestroDeviceType>(6), "Other"},
    };
    for (const auto& [type, name] : cases) {
        device.type = type;
        EXPECT_EQ(kestroDeviceDisplayName(device), QLatin1String(name));
    }
}

}  // namespace
