// The main window's device access against dongle stand-ins of every shape at once: model and
// version, the settings lock kept in the dongle, the LEDs and the KestroOne search.
#include <QFileInfo>

#include "dongle_list_fixture.h"

namespace kestro::test {
namespace {

using dongle::WifiSetup;
using machine::Shape;

constexpr uint8_t kSystemFamily = 0x10;
constexpr uint8_t kGetGeneralData = 0x11;
constexpr uint8_t kSaveGeneralData = 0x10;
constexpr std::chrono::seconds kReportWait{10};

WifiSetup withVersion(dongle::FirmwareVersion version) {
    WifiSetup setup;
    setup.version = version;
    return setup;
}

WifiSetup withLockItem(const std::string& value) {
    WifiSetup setup;
    setup.generalData["WIFI_PROTECTION"] = std::vector<uint8_t>(value.begin(), value.end());
    return setup;
}

using DeviceAccessTest = DongleListTest;

TEST_F(DeviceAccessTest, ListHoldsEveryShapeWithModelAndVersion) {
    plug(Shape::KestroWwVx10, "E", withVersion({1, 0, 2, 9}));
    plug(Shape::KestroEmeaVx20, "F", withVersion({2, 1, 0, 4}));
    plug(Shape::KestroLaVx20, "G", withVersion({2, 1, 0, 5}));
    plug(Shape::Kestro, "H");
    plug(Shape::UsbStick, "I");
    plug(Shape::KestroOneVx25, "", withVersion({3, 0, 0, 1}));
    plug(Shape::KestroOneVx15, "", withVersion({1, 5, 0, 9}));

    struct Expected {
        char drive;
        KestroDeviceType type;
        const char* model;  // null: no Wi-Fi interface to ask
        std::array<uint8_t, 4> version;
    };
    const Expected expected[] = {
        {'E', KestroDeviceType::KestroWW, "VX10", {1, 0, 2, 9}},
        {'F', KestroDeviceType::KestroEMEA, "VX20", {2, 1, 0, 4}},
        {'G', KestroDeviceType::KestroLA, "VX20", {2, 1, 0, 5}},
        {'H', KestroDeviceType::Kestro, nullptr, {}},
        {'I', KestroDeviceType::USB, nullptr, {}},
        {'A', KestroDeviceType::KestroOne, "VX15", {1, 5, 0, 9}},
        {'A', KestroDeviceType::KestroOne, "VX25", {3, 0, 0, 1}},
    };
    QList<KestroDeviceInfoTag> devices = listDevices();
    ASSERT_EQ(devices.size(), static_cast<qsizetype>(std::size(expected)));
    for (size_t index = 0; index < std::size(expected); ++index) {
        KestroDeviceInfoTag& device = devices[static_cast<qsizetype>(index)];
        const Expected& want = expected[index];
        SCOPED_TRACE(window_->_getDeviceDisplayName(device).toStdString());
        EXPECT_EQ(device.driveLetter, want.drive);
        EXPECT_EQ(device.type, want.type);
        EXPECT_EQ(window_->_getKestroModelAndVersion(device), want.model != nullptr);
        EXPECT_EQ(device.modelName, QLatin1String(want.model ? want.model : ""));
        EXPECT_EQ(device.version, want.version);
    }
    EXPECT_FALSE(devices[5].devicePath.isEmpty());
    EXPECT_NE(devices[5].devicePath, devices[6].devicePath);
}

// A dongle that answers nothing: the name stays empty after the one-second wait.
TEST_F(DeviceAccessTest, SilentDongleHasNoModel) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroEmeaVx20, "E");
    dongle->wifi()->script(kSystemFamily, 0x01, {.action = dongle::ReplyRule::Action::Drop});
    KestroDeviceInfoTag device = this->device("E");
    device.modelName = QStringLiteral("stale");
    EXPECT_FALSE(window_->_getKestroModelAndVersion(device));
    EXPECT_TRUE(device.modelName.isEmpty());
}

struct LockSupportCase {
    const char* model;
    std::array<uint8_t, 4> version;
    bool supported;
};

TEST_F(DeviceAccessTest, LockSupportFollowsModelAndFirmware) {
    const LockSupportCase cases[] = {
        {"VX10", {1, 0, 0, 8}, false}, {"VX10", {1, 0, 0, 9}, true},  {"VX15", {9, 9, 9, 8}, false},
        {"VX15", {0, 0, 0, 10}, true}, {"VX20", {0, 0, 0, 0}, true},  {"VX25", {0, 0, 0, 0}, true},
        {"", {1, 0, 0, 9}, false},     {"VX30", {1, 0, 0, 9}, false},
    };
    for (const LockSupportCase& entry : cases) {
        KestroDeviceInfoTag device;
        device.modelName = QLatin1String(entry.model);
        device.version = entry.version;
        EXPECT_EQ(window_->_isSupportSettingsLock(device), entry.supported) << entry.model;
    }
}

// The lock states the scan settles for dongles that keep the lock themselves.
TEST_F(DeviceAccessTest, ScanSettlesTheLockKeptInTheDongle) {
    dongle::DongleFirmware* fresh = plug(Shape::KestroEmeaVx20, "E");
    dongle::DongleFirmware* locked = plug(Shape::KestroWwVx20, "F", withLockItem("1Secret'99"));
    dongle::DongleFirmware* open = plug(Shape::KestroLaVx20, "G", withLockItem("0"));
    dongle::DongleFirmware* bare = plug(Shape::KestroEmeaVx20, "H", withLockItem("1"));
    dongle::DongleFirmware* silent = plug(Shape::KestroWwVx20, "I", withLockItem("1Kept0001"));
    silent->wifi()->script(kSystemFamily, kGetGeneralData,
                           {.action = dongle::ReplyRule::Action::Drop});

    struct Expected {
        const char* drive;
        bool settled;
        bool locked;
        const char* password;
        std::optional<std::string> item;  // what the dongle keeps afterwards
    };
    const Expected expected[] = {
        {"E", true, false, "", "0"},  // fresh: "no such item", given the lock off
        {"F", true, true, "Secret'99", "1Secret'99"},
        {"G", true, false, "", "0"},
        // An unreadable value or no answer tells nothing about the lock: it is never
        // overwritten with "0".
        {"H", false, false, "", "1"},
        {"I", false, false, "", "1Kept0001"},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.drive);
        KestroDeviceInfoTag device = this->device(want.drive);
        ASSERT_TRUE(window_->_getKestroModelAndVersion(device));
        EXPECT_EQ(window_->_getKestroPassword(device), want.settled);
        EXPECT_EQ(device.bIsLocked, want.locked);
        EXPECT_EQ(device.password, QLatin1String(want.password));
        EXPECT_EQ(device.database, nullptr);
    }
    EXPECT_EQ(lockItem(*fresh), "0");
    EXPECT_EQ(lockItem(*locked), "1Secret'99");
    EXPECT_EQ(lockItem(*open), "0");
    EXPECT_EQ(lockItem(*bare), "1");
    EXPECT_EQ(lockItem(*silent), "1Kept0001");
    EXPECT_EQ(bare->wifi()->requestCount(kSystemFamily, kSaveGeneralData), 0u);
    EXPECT_EQ(silent->wifi()->requestCount(kSystemFamily, kSaveGeneralData), 0u);
}

TEST_F(DeviceAccessTest, LockChangesReachTheDongle) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroOneVx25, "");
    KestroDeviceInfoTag device = listDevices().first();
    ASSERT_TRUE(window_->_getKestroModelAndVersion(device));
    device.password = QStringLiteral("NewPass12");
    EXPECT_TRUE(window_->_setKestroPassword(device));
    EXPECT_TRUE(device.bIsLocked);
    EXPECT_EQ(lockItem(*dongle), "1NewPass12");

    KestroDeviceInfoTag read = listDevices().first();
    ASSERT_TRUE(window_->_getKestroModelAndVersion(read));
    ASSERT_TRUE(window_->_getWifiSettingProtectionStateFromDevice(read));
    EXPECT_TRUE(read.bIsLocked);
    EXPECT_EQ(read.password, QStringLiteral("NewPass12"));

    device.password.clear();
    EXPECT_TRUE(window_->_setKestroPassword(device));
    EXPECT_FALSE(device.bIsLocked);
    EXPECT_EQ(lockItem(*dongle), "0");

    // A refused save is a failure.
    dongle->wifi()->script(kSystemFamily, kSaveGeneralData,
                           {.action = dongle::ReplyRule::Action::Refuse});
    device.password = QStringLiteral("Other123");
    EXPECT_FALSE(window_->_setKestroPassword(device));
    EXPECT_EQ(lockItem(*dongle), "0");
}

// Not lockable: nothing to store, nothing asked.
TEST_F(DeviceAccessTest, PlainDevicesHaveNoLock) {
    dongle::DongleFirmware* dongle = plug(Shape::Kestro, "E");
    plug(Shape::UsbStick, "F");
    for (const char* drive : {"E", "F"}) {
        KestroDeviceInfoTag device = this->device(drive);
        EXPECT_FALSE(window_->_getKestroPassword(device));
        device.password = QStringLiteral("Ignored1");
        EXPECT_TRUE(window_->_setKestroPassword(device));
    }
    EXPECT_EQ(dongle->keypad()->reportsSeen(), 0u);
}

TEST_F(DeviceAccessTest, LedStatesReachTheKeypadOfEveryShape) {
    std::vector<std::pair<std::string, dongle::DongleFirmware*>> dongles{
        {"E", plug(Shape::Kestro, "E")},
        {"F", plug(Shape::KestroWwVx10, "F")},
        {"G", plug(Shape::KestroEmeaVx20, "G")},
        {"SNone3", plug(Shape::KestroOneVx25, "")},
    };
    for (const auto& [name, dongle] : dongles) {
        SCOPED_TRACE(name);
        KestroDeviceInfoTag device = this->device(name);
        dongle::KeypadFirmware& keypad = *dongle->keypad();
        ASSERT_TRUE(window_->_setKestroLedState(device, KESTRO_LED_ERROR));
        ASSERT_TRUE(keypad.waitForReports(1, kReportWait));
        EXPECT_EQ(keypad.led(4).mode, dongle::LedMode::On);
        EXPECT_TRUE(window_->_setKestroLedState(device, KESTRO_LED_SELECTED));
        ASSERT_TRUE(window_->_setKestroLedState(device, KESTRO_LED_NORMAL));
        ASSERT_TRUE(keypad.waitForReports(3, kReportWait));
        for (size_t led = 0; led < dongle::kLedCount; ++led) {
            EXPECT_EQ(keypad.led(led).mode, dongle::LedMode::Off);
        }
        EXPECT_EQ(keypad.ledCommands(), 3u);
        // An unknown state writes nothing.
        EXPECT_FALSE(window_->_setKestroLedState(device, 3));
        EXPECT_EQ(keypad.reportsSeen(), 3u);
    }
}

TEST_F(DeviceAccessTest, UsbStickNeedsNoLedAndUnpluggedDongleHasNone) {
    plug(Shape::UsbStick, "E");
    EXPECT_TRUE(window_->_setKestroLedState(device("E"), KESTRO_LED_ERROR));
    KestroDeviceInfoTag gone;
    gone.type = KestroDeviceType::KestroEMEA;
    gone.vid = 0x05DD;
    gone.pid = 0xE013;
    gone.diskPath = QStringLiteral("Q:\\");
    EXPECT_FALSE(window_->_setKestroLedState(gone, KESTRO_LED_ERROR));
    EXPECT_EQ(window_->_openKestroHidPort(gone), nullptr);
}

}  // namespace
}  // namespace kestro::test
