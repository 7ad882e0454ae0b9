// The update tool's record of one device: what the drive scan and the KestroOne search find, what
// the device access reads from the dongle, and the user's choices. A plain value: copies share
// the device's settings-database connection.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class ZraSettingDatabase;

// The kind of a device, decided by its USB ids.
enum class KestroDeviceType : int32_t {
    USB = 0,         // any other USB storage
    Kestro = 1,      // 0x05DD/0xE003
    KestroWW = 2,    // 0x05DD/0xE005 or 0xE012
    KestroEMEA = 3,  // 0x05DD/0xE007 or 0xE013
    KestroLA = 4,    // 0x05DD/0xE008 or 0xE014
    KestroOne = 5,   // HID-only 0x05DD/0xE009 or 0xE015; only the KestroOne search makes these
};

struct KestroDeviceInfoTag {
    char driveLetter = 0;  // 'A' to 'Z'; a KestroOne record carries 'A'
    int32_t vid = 0;
    int32_t pid = 0;
    KestroDeviceType type = KestroDeviceType::USB;
    QString diskPath;      // volume root, "E:\"
    QString serialNumber;  // from the identity record or the HID search
    QString devicePath;    // the Wi-Fi HID interface of a KestroOne device
    QString modelName;     // module name the dongle reports ("VX10")
    bool bIsLocked = false;
    QString password;  // settings-lock password; never logged
    std::array<uint8_t, 4> version{};
    bool bIsSelected = false;
    bool bIsLockSettingDone = false;
    std::shared_ptr<ZraSettingDatabase> database;  // the dongle's settings database, or none
};

// The kind of the storage device with these ids (never KestroOne: those have no storage).
KestroDeviceType kestroDeviceTypeOf(int32_t vid, int32_t pid);

// "Kestro E:\", "KestroOne <serial>", ...: how lists and messages name a device.
QString kestroDeviceDisplayName(const KestroDeviceInfoTag& device);
