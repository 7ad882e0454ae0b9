// The main window's device access against dongle stand-ins of every shape at once: model and
// version, the settings lock kept in the dongle, the LEDs and the KestroOne search.
#include <QFileInfo>

#include "dongle_list_fixture.h"

namespace kestro::test {
namespace {

using dongle::WifiSetup;
using machine::Shape;

// The value 0x10 serves twice: as the family byte and, in kSaveGeneralData, as the command byte.
// Position tells them apart, so the pair 10 11 reads an item and 10 10 saves one.
constexpr uint8_t kSystemFamily = 0x10;
constexpr uint8_t kGetGeneralData = 0x11;
constexpr uint8_t kSaveGeneralData = 0x10;
constexpr std::chrono::seconds kReportWait{10};

WifiSetup withVersion(dongle::FirmwareVersion version) {
    WifiSetup setup;
    setup.version = version;
    return setup;
}

// The item goes in as raw bytes without a terminator, under the same key that lockItem() reads
// back. Its form is one digit for the lock followed by the password: "1Secret'99" means locked
// with Secret'99, "0" means unlocked.
WifiSetup withLockItem(const std::string& value) {
    WifiSetup setup;
    setup.generalData["WIFI_PROTECTION"] = std::vector<uint8_t>(value.begin(), value.end());
    return setup;
}

using DeviceAccessTest = DongleListTest;

// The list order does not follow the plugging order: the VX25 is plugged before the VX15 but is
// expected after it, and both come after the volumes. KestroOne devices have no volume of their
// own, and their records carry the drive letter 'A'.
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
    // This has to stop the test on a mismatch, because the loop indexes the device list by the
    // positions of the expected table and a shorter list would be read past its end.
    ASSERT_EQ(devices.size(), static_cast<qsizetype>(std::size(expected)));
    for (size_t index = 0; index < std::size(expected); ++index) {
        // Taken by reference and not const, since the model query writes the name and version into
        // this record.
        KestroDeviceInfoTag& device = devices[static_cast<qsizetype>(index)];
        const Expected& want = expected[index];
        SCOPED_TRACE(window_->_getDeviceDisplayName(device).toStdString());
        EXPECT_EQ(device.driveLetter, want.drive);
        EXPECT_EQ(device.type, want.type);
        // Runs before the two checks below, which read what this call stored. For devices without
        // a Wi-Fi interface it returns false, and the name stays empty and the version all zero.
        EXPECT_EQ(window_->_getKestroModelAndVersion(device), want.model != nullptr);
        EXPECT_EQ(device.modelName, QLatin1String(want.model ? want.model : ""));
        EXPECT_EQ(device.version, want.version);
    }
    // Both KestroOne records carry the letter 'A', so the device path is what tells the two apart.
    EXPECT_FALSE(devices[5].devicePath.isEmpty());
    EXPECT_NE(devices[5].devicePath, devices[6].devicePath);
}

// A dongle that answers nothing: the name stays empty after the one-second wait.
TEST_F(DeviceAccessTest, SilentDongleHasNoModel) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroEmeaVx20, "E");
    // Only command 0x01 of the system family is left unanswered, and that alone is enough to make
    // the model query fail.
    dongle->wifi()->script(kSystemFamily, 0x01, {.action = dongle::ReplyRule::Action::Drop});
    KestroDeviceInfoTag device = this->device("E");
    // Seeded with a value so that the check for an empty name proves the failed query clears it,
    // not merely that nobody had filled it.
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
        // No dongle is plugged here; the record is filled by hand because the answer depends on
        // its model name and version.
        KestroDeviceInfoTag device;
        device.modelName = QLatin1String(entry.model);
        device.version = entry.version;
        EXPECT_EQ(window_->_isSupportSettingsLock(device), entry.supported) << entry.model;
    }
}

// A 10 11 answer frame that the dongle sends unasked ahead of its own answer.
std::vector<uint8_t> lockReadAnswer(const std::vector<uint8_t>& payload) {
    // The frame is zero-filled at its full size, so everything behind the payload stays zero.
    std::vector<uint8_t> frame(2048);
    // The payload length sits in the sixth byte alone, which limits payloads to 255 bytes. The
    // five-byte error payload gives 96 69 00 00 00 05 10 11, followed by 01 00 00 00 E0.
    const uint8_t head[] = {
        0x96, 0x69, 0, 0, 0, static_cast<uint8_t>(payload.size()), kSystemFamily, kGetGeneralData};
    std::copy(std::begin(head), std::end(head), frame.begin());
    std::copy(payload.begin(), payload.end(), frame.begin() + std::size(head));
    return frame;
}

// The lock states the scan settles for dongles that keep the lock themselves. Every answer that
// holds no lock value the tool can use gives the dongle the lock off; only a dongle that does not
// answer keeps what it holds, and stays out of the list.
TEST_F(DeviceAccessTest, ScanSettlesTheLockKeptInTheDongle) {
    using Action = dongle::ReplyRule::Action;
    // An error payload that names no item. The copy below appends OTHER, making ten bytes that
    // name an item different from the lock's.
    const std::vector<uint8_t> errorCode = {1, 0, 0, 0, 0xE0};
    std::vector<uint8_t> otherItemError = errorCode;
    otherItemError.insert(otherItemError.end(), {'O', 'T', 'H', 'E', 'R'});
    struct Case {
        const char* name;
        Shape shape;
        // An absent value means the dongle has no such item at all, which differs from holding
        // "0": the first leads to a save, the second does not.
        std::optional<std::string> held;  // the item the dongle holds before the scan
        std::optional<dongle::ReplyRule> read;
        // The expected return value of _getKestroPassword(): whether the lock state could be
        // determined, not whether the lock is on.
        bool settled;
        bool locked;
        const char* password;
        std::optional<std::string> item;  // what the dongle holds afterwards
    };
    // In "locked", the leading 1 turns the lock on and the remainder becomes the password, so the
    // item is left alone. In "lock on without a password", nothing follows the 1, so the lock
    // counts as off and the item is rewritten as "0". The refused read of "1Kept0002" also ends in
    // "0", whereas the dropped read of "1Kept0001" leaves the item untouched.
    const Case cases[] = {
        {"no such item", Shape::KestroEmeaVx20, std::nullopt, std::nullopt, true, false, "", "0"},
        {"locked", Shape::KestroWwVx20, "1Secret'99", std::nullopt, true, true, "Secret'99",
         "1Secret'99"},
        {"unlocked", Shape::KestroLaVx20, "0", std::nullopt, true, false, "", "0"},
        {"lock on without a password", Shape::KestroEmeaVx20, "1", std::nullopt, true, false, "",
         "0"},
        {"value of no known form", Shape::KestroOneVx25, "2x", std::nullopt, true, false, "", "0"},
        {"error answer without the name", Shape::KestroWwVx20, std::nullopt,
         dongle::ReplyRule{.action = Action::Refuse, .before = {lockReadAnswer(errorCode)}}, true,
         false, "", "0"},
        {"error answer for another item", Shape::KestroLaVx20, std::nullopt,
         dongle::ReplyRule{.action = Action::Refuse, .before = {lockReadAnswer(otherItemError)}},
         true, false, "", "0"},
        {"answer of another result", Shape::KestroEmeaVx20, "1Kept0002",
         dongle::ReplyRule{.action = Action::Refuse, .result = 2}, true, false, "", "0"},
        {"no answer", Shape::KestroWwVx20, "1Kept0001", dongle::ReplyRule{.action = Action::Drop},
         false, false, "", "1Kept0001"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A KestroOne is plugged without a drive, every other shape on E. An item the case does
        // not hold is left out of the setup instead of being stored empty.
        dongle::DongleFirmware* const dongle =
            plug(test.shape, test.shape == Shape::KestroOneVx25 ? "" : "E",
                 test.held ? withLockItem(*test.held) : WifiSetup{});
        // The script covers the lock read only and must be in place before the scan below; the
        // model query still gets its ordinary answer.
        if (test.read) {
            dongle->wifi()->script(kSystemFamily, kGetGeneralData, *test.read);
        }
        // The first record is the right one because each round unplugs its device at the end,
        // leaving one device on the machine at a time.
        KestroDeviceInfoTag device = listDevices().first();
        ASSERT_TRUE(window_->_getKestroModelAndVersion(device));
        EXPECT_EQ(window_->_getKestroPassword(device), test.settled);
        EXPECT_EQ(device.bIsLocked, test.locked);
        EXPECT_EQ(device.password, QLatin1String(test.password));
        EXPECT_EQ(device.database, nullptr);
        EXPECT_EQ(lockItem(*dongle), test.item);
        // A save is sent exactly when the settled value differs from the held one. Going from no
        // item to "0" costs one save; an item that is already "0" costs none.
        EXPECT_EQ(dongle->wifi()->requestCount(kSystemFamily, kSaveGeneralData),
                  test.item == test.held ? 0u : 1u);
        dongles_.clear();
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// The password in the record decides the direction: a non-empty one is stored behind a 1 and
// locks, an empty one stores "0" and unlocks. The call also updates the lock flag in the record it
// was given.
TEST_F(DeviceAccessTest, LockChangesReachTheDongle) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroOneVx25, "");
    KestroDeviceInfoTag device = listDevices().first();
    ASSERT_TRUE(window_->_getKestroModelAndVersion(device));
    device.password = QStringLiteral("NewPass12");
    EXPECT_TRUE(window_->_setKestroPassword(device));
    EXPECT_TRUE(device.bIsLocked);
    EXPECT_EQ(lockItem(*dongle), "1NewPass12");

    // A fresh record is listed so that the lock state and password can only come from the dongle,
    // not from the fields set above.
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
    // The item still has the value of the last successful save, so the refused password left no
    // trace in the dongle.
    EXPECT_EQ(lockItem(*dongle), "0");
}

// Not lockable: nothing to store, nothing asked.
TEST_F(DeviceAccessTest, PlainDevicesHaveNoLock) {
    dongle::DongleFirmware* dongle = plug(Shape::Kestro, "E");
    plug(Shape::UsbStick, "F");
    for (const char* drive : {"E", "F"}) {
        KestroDeviceInfoTag device = this->device(drive);
        // Reading and storing answer differently here: there is no lock to read, so the read
        // returns false, while storing has nothing to do and counts as success.
        EXPECT_FALSE(window_->_getKestroPassword(device));
        device.password = QStringLiteral("Ignored1");
        EXPECT_TRUE(window_->_setKestroPassword(device));
    }
    EXPECT_EQ(dongle->keypad()->reportsSeen(), 0u);
}

TEST_F(DeviceAccessTest, LedStatesReachTheKeypadOfEveryShape) {
    // All four are plugged before the first state is set, so each report has to find its own
    // dongle among several. The KestroOne has no drive and is looked up by serial, which is
    // "SNone3" after three earlier dongles.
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
        // The keypad receives reports independently of the call that sent them, so the test waits
        // for the count before it looks at the LEDs.
        ASSERT_TRUE(keypad.waitForReports(1, kReportWait));
        EXPECT_EQ(keypad.led(4).mode, dongle::LedMode::On);
        // The selected state is not waited for on its own; the wait for three reports below covers
        // it together with the normal state.
        EXPECT_TRUE(window_->_setKestroLedState(device, KESTRO_LED_SELECTED));
        ASSERT_TRUE(window_->_setKestroLedState(device, KESTRO_LED_NORMAL));
        ASSERT_TRUE(keypad.waitForReports(3, kReportWait));
        for (size_t led = 0; led < dongle::kLedCount; ++led) {
            EXPECT_EQ(keypad.led(led).mode, dongle::LedMode::Off);
        }
        // Each of the three states costs exactly one report carrying one LED command.
        EXPECT_EQ(keypad.ledCommands(), 3u);
        // An unknown state writes nothing.
        EXPECT_FALSE(window_->_setKestroLedState(device, 3));
        EXPECT_EQ(keypad.reportsSeen(), 3u);
    }
}

TEST_F(DeviceAccessTest, UsbStickNeedsNoLedAndUnpluggedDongleHasNone) {
    plug(Shape::UsbStick, "E");
    // A stick has no LEDs to set, and that counts as success, unlike a dongle that cannot be
    // reached.
    EXPECT_TRUE(window_->_setKestroLedState(device("E"), KESTRO_LED_ERROR));
    // Filled by hand, because the list returns only plugged devices. The type promises a keypad,
    // but nothing on the machine matches the record, so opening its port gives null.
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
