// The keypad driver against dongle stand-ins on simulated machines: finding the keypad, button
// codes, long press and unlock chord on a fast machine clock, LED commands and the cycle, loss
// of the dongle and the give-up count. The Wi-Fi part's view of the device is played by the
// test; button reports are written and LED commands read here byte by byte.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../hid/dongle_fixture.h"
#include "hid_application_loop.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"
#include "keypad/kestro_usb.h"
#include "keypad/keypad_platform.h"

namespace km = kestro::machine;
using namespace std::chrono_literals;

namespace {

// ---- What the callback received.

class ReceivedCodes {
  public:
    void add(uint32_t code) {
        std::lock_guard lock(mutex_);
        codes_.push_back(code);
        changed_.notify_all();
    }
    // Waits up to 10 s until `count` codes arrived; the codes so far.
    std::vector<uint32_t> waitForCount(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return codes_.size() >= count; });
        return codes_;
    }
    std::vector<uint32_t> codes() {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        codes_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint32_t> codes_;
};

ReceivedCodes gCodes;

void onButton(uint32_t code) {
    gCodes.add(code);
}

// ---- The Wi-Fi part's view of the device, as the test sets it.

struct ViewState {
    int32_t model = ZD_KESTRO_MODEL_HDD;
    bool wifi = false;
    bool plain = false;
    bool test = false;
    bool usbVolume = false;
    std::optional<std::string> volumePath;
    bool driverPresent = true;
    tZd_KestroWifi_FoundInterfaceTag found{};
};

ViewState gView;
std::mutex gFoundMutex;  // the found interface changes while the monitor runs

void setFound(const tZd_KestroWifi_FoundInterfaceTag& found) {
    std::lock_guard lock(gFoundMutex);
    gView.found = found;
}

tZd_KestroWifi_FoundInterfaceTag found() {
    std::lock_guard lock(gFoundMutex);
    return gView.found;
}

const tZd_Kestro_Usb_DeviceViewTag kTestView = {
    .getDeviceModel = [] { return gView.model; },
    .isWifiDevice = [] { return int32_t{gView.wifi}; },
    .isPlainDongle = [] { return int32_t{gView.plain}; },
    .isTestDevice = [] { return int32_t{gView.test}; },
    .isUsbVolume = [] { return int32_t{gView.usbVolume}; },
    .getVolumePath = []() -> const char* {
        return gView.volumePath ? gView.volumePath->c_str() : nullptr;
    },
    .getVolumeSerialNumber = []() -> const wchar_t* { return nullptr; },
    .getKestroOneDevicePath = [](char*, size_t) { return int32_t{0}; },
    .getKestroOneSerialNumber = [](wchar_t*, size_t) { return int32_t{0}; },
    .isDriverPresent = [] { return int32_t{gView.driverPresent}; },
    .getFoundInterface = [](tZd_KestroWifi_FoundInterfaceTag* out) { *out = found(); },
    .waitForFoundInterface =
        [](uint32_t, tZd_KestroWifi_FoundInterfaceTag* out) {
            *out = found();
            return int32_t{out->foundState == ZD_KESTRO_WIFI_FOUND_STATE_OPEN};
        },
    .setFoundInterfaceIds =
        [](int32_t vendorId, int32_t productId) {
            setFound({found().foundState, vendorId, productId});
        },
};

std::vector<uint8_t> buttons(uint8_t state) {
    return {0xE8, 0x8E, 1, 0, state};
}

std::vector<uint8_t> led(std::initializer_list<uint8_t> head) {
    std::vector<uint8_t> bytes(head);
    bytes.resize(16, 0);
    return bytes;
}

class KeypadDriver : public testing::Test {
  protected:
    void SetUp() override {
        gCodes.clear();
        gView = {};
    }
    void TearDown() override { zd_Kestro_Usb_Destroy(); }

    // Host time = machine time x factor: 0.01 lets a 2-second press pass in 20 ms.
    void fastClock(double factor) { machine_.machine().builder().timeFactor(factor).save(); }

    void start() {
        ASSERT_EQ(kestro::test::startHidOnApplicationLoop(), 0);
        ASSERT_EQ(zd_Kestro_Usb_InitWithView(onButton, &kTestView), 0);
    }

    // Waits for the keypad's arrival code and clears the record.
    void expectConnected() {
        ASSERT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{ZD_KESTRO_CODE_CONNECTED}));
        gCodes.clear();
    }

    // Removes the device from the machine (its volume goes with it) and drops its interfaces.
    void unplug(kestro::test::ServedDongle& dongle) {
        km::Machine description = km::Machine::load(machine_.machine().root());
        description.removePlugged(dongle.device.plugId);
        description.save();
        dongle.standIn->unplug();
    }

    // Plugs a device of `shape` into the machine as it is now and serves it.
    std::unique_ptr<kestro::dongle::Dongle> plugAgain(km::Shape shape,
                                                      const km::PlugOptions& options) {
        km::Machine description = km::Machine::load(machine_.machine().root());
        const km::PlugResult device = km::plug(description, shape, options);
        // Served before the machine lists it, so the keypad search never opens it unserved.
        auto dongle = std::make_unique<kestro::dongle::Dongle>(description, device,
                                                               kestro::dongle::DongleHandlers{});
        description.save();
        return dongle;
    }

    // The volume path the identity lookup gives for the machine's first volume.
    std::string volumePath() {
        const km::Machine& description = machine_.machine().builder().save();
#ifdef ZD_FLAVOUR_WINDOWS
        return description.volumes().front().drive + "\\";
#else
        return "/Volumes/" + description.volumes().front().name;
#endif
    }

    kestro::test::DongleMachine machine_;
};

TEST_F(KeypadDriver, PlainDongleKeypadIsFoundAndItsButtonsGiveCodes) {
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    gView.plain = true;
    gView.usbVolume = true;
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());
    EXPECT_EQ(zd_Kestro_Usb_GetPluginKestroDeviceModel(), ZD_KESTRO_KEYPAD_KESTRO);

    dongle.standIn->sendKeypadReport(buttons(0x06));
    EXPECT_EQ(gCodes.waitForCount(2), (std::vector<uint32_t>{0x01, 0x02}));
    // A report of another length changes nothing: the next one is compared with 0x06.
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0xE8, 0x8E, 2, 0, 0x00});
    dongle.standIn->sendKeypadReport(buttons(0x0E));
    EXPECT_EQ(gCodes.waitForCount(3), (std::vector<uint32_t>{0x01, 0x02, 0x03}));
}

TEST_F(KeypadDriver, MisalignedBytesAreSkippedUpToTheNextReport) {
    auto& dongle = machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    gView.model = ZD_KESTRO_MODEL_WW;
    gView.wifi = true;
    gView.test = true;
    gView.found = {ZD_KESTRO_WIFI_FOUND_STATE_OPEN, 0x05DD, 0xE012};
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());
    EXPECT_EQ(zd_Kestro_Usb_GetPluginKestroDeviceModel(), ZD_KESTRO_KEYPAD_VX20);

    // Three stray bytes, then a report split over two reads.
    std::vector<uint8_t> stray = {0x11, 0x22, 0x33, 0xE8, 0x8E, 1, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0};
    dongle.standIn->sendKeypadReport(stray);
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0, 0, 0});
    EXPECT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{0x53}));
}

TEST_F(KeypadDriver, LedCommandsReachTheKeypadAsReports) {
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.plain = true;
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    // Without a keypad a command is dropped, with result 0.
    EXPECT_EQ(zd_Kestro_Usb_SetLedOn(1, 100), 0);
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());

    EXPECT_EQ(zd_Kestro_Usb_SetLedOn(0x03, 9999), 0);
    EXPECT_EQ(zd_Kestro_Usb_SetLedFlash(0x01, 80, 500), 0);
    EXPECT_EQ(zd_Kestro_Usb_SetLedGradientFlash(0x02, 7, 0x1234), 0);
    EXPECT_EQ(zd_Kestro_Usb_SetLedOff(255), 0);
    EXPECT_EQ(dongle.keypad.waitFor(0), led({0x8E, 0xE8, 2, 1, 0x03, 99}));
    EXPECT_EQ(dongle.keypad.waitFor(1), led({0x8E, 0xE8, 4, 3, 0x01, 80, 0x01, 0xF4}));
    EXPECT_EQ(dongle.keypad.waitFor(2), led({0x8E, 0xE8, 4, 4, 0x02, 7, 0x12, 0x34}));
    EXPECT_EQ(dongle.keypad.waitFor(3), led({0x8E, 0xE8, 1, 2, 0xFF}));
}

TEST_F(KeypadDriver, LedCycleRunsItsPassesThenSwitchesEverythingOff) {
    fastClock(0.01);
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.plain = true;
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    EXPECT_EQ(zd_Kestro_Usb_SetLedCycleFlash(2, 0, 0), ZD_ERROR_LED_CYCLE_MODE);
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());

    ASSERT_EQ(zd_Kestro_Usb_SetLedCycleFlash(1, 2, 100), 0);
    // Two passes of five steps (off, then on with value 0), then all off.
    const uint8_t steps[5][2] = {{255, 1}, {1, 2}, {2, 4}, {4, 3}, {3, 0}};
    size_t index = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& step : steps) {
            EXPECT_EQ(dongle.keypad.waitFor(index++), led({0x8E, 0xE8, 1, 2, step[0]}));
            EXPECT_EQ(dongle.keypad.waitFor(index++), led({0x8E, 0xE8, 2, 1, step[1], 0}));
        }
    }
    EXPECT_EQ(dongle.keypad.waitFor(index++), led({0x8E, 0xE8, 1, 2, 0xFF}));

    // An endless cycle is ended by the next LED command, which follows the cycle's ending.
    ASSERT_EQ(zd_Kestro_Usb_SetLedCycleFlash(1, 0, 100), 0);
    ASSERT_FALSE(dongle.keypad.waitFor(index + 3).empty());
    ASSERT_EQ(zd_Kestro_Usb_SetLedOn(0x08, 200), 0);
    // Stop ending: the last two reports are the cycle's all-off and the command.
    const auto on = led({0x8E, 0xE8, 2, 1, 0x08, 2});
    std::vector<uint8_t> last;
    for (size_t i = index;; ++i) {
        last = dongle.keypad.waitFor(i);
        ASSERT_FALSE(last.empty());
        if (last == on) {
            EXPECT_EQ(dongle.keypad.waitFor(i - 1), led({0x8E, 0xE8, 1, 2, 0xFF}));
            break;
        }
    }
}

TEST_F(KeypadDriver, ConnectButtonHeldTwoSecondsGivesLongPressOnce) {
    fastClock(0.01);
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.plain = true;
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());
    zd_Kestro_Usb_ReportConnectState(1);

    dongle.standIn->sendKeypadReport(buttons(0x01));
    EXPECT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{ZD_KESTRO_CODE_LONG_PRESS}));
    // Releasing after the time-out gives nothing more: the next code is button 1's.
    dongle.standIn->sendKeypadReport(buttons(0x00));
    dongle.standIn->sendKeypadReport(buttons(0x02));
    EXPECT_EQ(gCodes.waitForCount(2), (std::vector<uint32_t>{ZD_KESTRO_CODE_LONG_PRESS, 0x01}));
}

TEST_F(KeypadDriver, ConnectButtonReleasedEarlyGivesZero) {
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.plain = true;
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());
    zd_Kestro_Usb_ReportConnectState(1);

    dongle.standIn->sendKeypadReport(buttons(0x01));
    dongle.standIn->sendKeypadReport(buttons(0x00));
    EXPECT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{ZD_KESTRO_CODE_CONNECT_BUTTON}));
}

TEST_F(KeypadDriver, UnlockChordHeldTwoSecondsOnAWifiDongle) {
    fastClock(0.01);
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    gView.model = ZD_KESTRO_MODEL_EMEA;
    gView.wifi = true;
    gView.test = true;
    gView.found = {ZD_KESTRO_WIFI_FOUND_STATE_OPEN, 0x05DD, 0xE013};
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());

    dongle.standIn->sendKeypadReport(buttons(0x02));
    dongle.standIn->sendKeypadReport(buttons(0x0A));
    EXPECT_EQ(gCodes.waitForCount(3),
              (std::vector<uint32_t>{0x51, 0x55, ZD_KESTRO_CODE_UNLOCK_CHORD}));
    dongle.standIn->sendKeypadReport(buttons(0x00));
    EXPECT_EQ(gCodes.waitForCount(5),
              (std::vector<uint32_t>{0x51, 0x55, ZD_KESTRO_CODE_UNLOCK_CHORD, 0x50, 0x54}));
}

TEST_F(KeypadDriver, UnpluggingReportsTheLossOnceAndTheSearchGoesOn) {
    fastClock(0.05);
    auto& dongle = machine_.add(km::Shape::Kestro, {.drive = "E:"});
    gView.plain = true;
    gView.usbVolume = true;
    gView.model = ZD_KESTRO_MODEL_KESTRO;
    gView.volumePath = volumePath();
    start();
    ASSERT_NO_FATAL_FAILURE(expectConnected());

    unplug(dongle);
    EXPECT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{ZD_KESTRO_CODE_REMOVED}));
    EXPECT_EQ(zd_Kestro_Usb_GetPluginKestroDeviceModel(), 0);

    // Plugged again: the next code is the arrival, with no second loss in between.
    auto again = plugAgain(km::Shape::Kestro, {.drive = "E:"});
    EXPECT_EQ(gCodes.waitForCount(2),
              (std::vector<uint32_t>{ZD_KESTRO_CODE_REMOVED, ZD_KESTRO_CODE_CONNECTED}));
    again->sendKeypadReport(buttons(0x10));
    EXPECT_EQ(gCodes.waitForCount(3),
              (std::vector<uint32_t>{ZD_KESTRO_CODE_REMOVED, ZD_KESTRO_CODE_CONNECTED, 0x04}));
}

// The volume watch tests the volume's root as the identity lookup names it: there while the
// volume is mounted, gone once it is unplugged, though its folder stays on this host.
TEST_F(KeypadDriver, VolumeWatchSeesTheVolumeUntilItIsUnplugged) {
    kestro::test::TemporaryMachine& machine = machine_.machine();
    machine.builder().add(km::Shape::UsbStick, {.drive = "E:"}).save();
    const std::string root = volumePath() + "/";
    EXPECT_TRUE(zd_Kestro_Usb_VolumeExists(root)) << root;

    km::Machine description = km::Machine::load(machine.root());
    ASSERT_TRUE(description.removePlugged(machine.builder().plugged().back().plugId));
    description.save();
    EXPECT_FALSE(zd_Kestro_Usb_VolumeExists(root)) << root;
}

#ifdef ZD_FLAVOUR_WINDOWS
struct OwnKeypadCase {
    const char* name;
    km::Shape shape;
    int32_t model;
    uint32_t ownButtonCode;  // what the button that only the own dongle presses gives
};

class KeypadOfTheVolume : public KeypadDriver, public testing::WithParamInterface<OwnKeypadCase> {};

// With the volume known, the search by volume is the whole search: while the dongle of the
// volume is not there yet, another dongle's keypad is never taken instead.
TEST_P(KeypadOfTheVolume, WaitsForItsOwnDongleWhileAnotherIsPlugged) {
    fastClock(0.05);
    auto& other = machine_.add(GetParam().shape, {.drive = "F:"});
    gView.model = GetParam().model;
    gView.plain = GetParam().model == ZD_KESTRO_MODEL_KESTRO;
    gView.wifi = !gView.plain;
    // Not watched as a USB volume: the drive is missing until the own dongle comes.
    gView.volumePath = "E:\\";
    setFound({ZD_KESTRO_WIFI_FOUND_STATE_OPEN, 0x05DD, 0xE012});
    start();
    auto own = plugAgain(GetParam().shape, {.drive = "E:"});
    ASSERT_NO_FATAL_FAILURE(expectConnected());
    other.standIn->sendKeypadReport(buttons(0x02));
    own->sendKeypadReport(buttons(0x04));
    EXPECT_EQ(gCodes.waitForCount(1), (std::vector<uint32_t>{GetParam().ownButtonCode}));
}

INSTANTIATE_TEST_SUITE_P(
    Dongles, KeypadOfTheVolume,
    testing::Values(OwnKeypadCase{"Plain", km::Shape::Kestro, ZD_KESTRO_MODEL_KESTRO, 0x02},
                    OwnKeypadCase{"WifiVx20", km::Shape::KestroWwVx20, ZD_KESTRO_MODEL_WW, 0x53}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

struct GiveUpCase {
    const char* name;
    bool driverPresent;
};

class KeypadGiveUp : public KeypadDriver, public testing::WithParamInterface<GiveUpCase> {};

// A Wi-Fi test dongle whose keypad never appears: after 200 searches the failure is given once,
// only while the dongle driver is present. A later arriving keypad shows that nothing else was
// given in between.
TEST_P(KeypadGiveUp, AfterTheGiveUpCount) {
    fastClock(0.001);
    gView.model = ZD_KESTRO_MODEL_WW;
    gView.wifi = true;
    gView.test = true;
    gView.driverPresent = GetParam().driverPresent;
    start();
    std::vector<uint32_t> expected;
    if (GetParam().driverPresent) {
        expected.push_back(ZD_KESTRO_CODE_HID_FAILED);
        EXPECT_EQ(gCodes.waitForCount(1), expected);
    }
    machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    setFound({ZD_KESTRO_WIFI_FOUND_STATE_OPEN, 0x05DD, 0xE012});
    expected.push_back(ZD_KESTRO_CODE_CONNECTED);
    EXPECT_EQ(gCodes.waitForCount(expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeypadGiveUp,
                         testing::Values(GiveUpCase{"DriverPresent", true},
                                         GiveUpCase{"DriverAbsent", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
