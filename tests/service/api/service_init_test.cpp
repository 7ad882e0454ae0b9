// init through the table on simulated machines: refused arguments, an unknown mode, a second
// init, devices without Wi-Fi, and a Wi-Fi dongle from start to unplug and back. Each test runs
// in a process of its own, since the library is initialised once per process.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application_loop.h"
#include "console_capture.h"
#include "keypad/zd_kestro.h"
#include "service_host.h"
#include "tessaro/error_codes.h"
#include "tessaro/kestro_keypad.h"
#include "tessaro/kestro_wifi.h"
#include "wifi/wifi_link.h"

namespace {

namespace km = kestro::machine;
using kestro::test::buttonCodes;
using kestro::test::entryAt;
using kestro::test::recordingCallbacks;
using kestro::test::threadCount;
using kestro::test::wifiCodes;

int32_t init(const char* modelDiskPath, zd_KestroServiceCallBackFuncTag* callbacks,
             zd_KestroServiceInitInfoTag* initInfo) {
    return entryAt<tZd_KestroService_Init>(ZD_KESTRO_SLOT_INIT)(modelDiskPath, callbacks, initInfo);
}

int32_t init(const char* modelDiskPath, int32_t mode) {
    zd_KestroServiceInitInfoTag initInfo{mode};
    return init(modelDiskPath, recordingCallbacks(), &initInfo);
}

int32_t deviceModel() {
    return entryAt<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_GET_DEVICE_MODEL)();
}

int32_t isWifiDevice() {
    return entryAt<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_IS_KESTRO_WIFI_DEVICE)();
}

int32_t setLedOn(uint32_t mask, uint32_t value) {
    return entryAt<tZd_KestroService_SetLedOn>(ZD_KESTRO_SLOT_SET_LED_ON)(mask, value);
}

class ServiceInit : public testing::Test {
  protected:
    // There is no de-initialisation entry; the test stops the threads before its machine and
    // dongles go away.
    void TearDown() override {
        zd_kestro_Destroy();
        zd_Kestro_Wifi_Stop();
    }

    kestro::test::ServedMachine machine_;
    kestro::test::ApplicationLoop application_;
};

void noCode(uint32_t) {}

struct Refusal {
    const char* name;
    zd_KestroServiceCallBackFuncTag callbacks;
    bool withCallbacks;
    bool withInitInfo;
    const char* line;
};

class ServiceInitRefusal : public ServiceInit, public testing::WithParamInterface<Refusal> {};

TEST_P(ServiceInitRefusal, StartsNothingAndLeavesInitOpen) {
    const size_t threadsBefore = threadCount();
    zd_KestroServiceCallBackFuncTag callbacks = GetParam().callbacks;
    zd_KestroServiceInitInfoTag initInfo{ZD_KESTRO_MODE_TOLLBAY};
    kestro::test::ConsoleCapture console;
    EXPECT_EQ(init(nullptr, GetParam().withCallbacks ? &callbacks : nullptr,
                   GetParam().withInitInfo ? &initInfo : nullptr),
              ZD_ERROR_BAD_PARAMETER);
    EXPECT_NE(console.take().find(GetParam().line), std::string::npos);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(setLedOn(1, 100), ZD_ERROR_KEYPAD_NOT_READY);

    // Nothing was taken: a correct call afterwards starts the library.
    EXPECT_EQ(init(nullptr, ZD_KESTRO_MODE_TOLLBAY), 0);
    EXPECT_EQ(deviceModel(), ZD_KESTRO_MODEL_TOLLBAY);
}

constexpr const char* kNullCallbackLine = "_KestroServiceAPI_init : callback function is null. \n";
constexpr const char* kNullInitInfoLine = "_KestroServiceAPI_init : init info struct is null. \n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, ServiceInitRefusal,
    testing::Values(
        Refusal{"NullCallbackRecord", {noCode, noCode}, false, true, kNullCallbackLine},
        Refusal{
            "NullCallbackRecordAndNullInitInfo", {noCode, noCode}, false, false, kNullCallbackLine},
        Refusal{"NullInitInfo", {noCode, noCode}, true, false, kNullInitInfoLine}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ServiceInit, AnUnknownModeStartsNoThreadAndNoKeypad) {
    const size_t threadsBefore = threadCount();
    kestro::test::ConsoleCapture console;
    EXPECT_EQ(init(nullptr, 4), ZD_ERROR_BAD_MODE);
    EXPECT_NE(console.take().find("_KestroServiceAPI_init : kestro wifi initial failed. \n"),
              std::string::npos);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(setLedOn(1, 100), ZD_ERROR_KEYPAD_NOT_READY);
    EXPECT_EQ(deviceModel(), ZD_KESTRO_MODEL_HDD);
}

TEST_F(ServiceInit, ASecondInitIsRefusedAndStartsNothing) {
    ASSERT_EQ(init(nullptr, ZD_KESTRO_MODE_TOLLBAY), 0);
    const size_t threadsAfterFirst = threadCount();
    EXPECT_EQ(init(nullptr, ZD_KESTRO_MODE_KESTRO_ONE), ZD_ERROR_ALREADY_INITIALISED);
    EXPECT_EQ(threadCount(), threadsAfterFirst);
    EXPECT_EQ(deviceModel(), ZD_KESTRO_MODEL_TOLLBAY);
}

TEST_F(ServiceInit, AnInitAfterAFailedOneIsRefused) {
    ASSERT_EQ(init(nullptr, 4), ZD_ERROR_BAD_MODE);
    EXPECT_EQ(init(nullptr, ZD_KESTRO_MODE_TOLLBAY), ZD_ERROR_ALREADY_INITIALISED);
    EXPECT_EQ(setLedOn(1, 100), ZD_ERROR_KEYPAD_NOT_READY);
}

struct DeviceWithoutWifi {
    km::Shape shape;
    int32_t model;
};

class ServiceInitWithoutWifi : public ServiceInit,
                               public testing::WithParamInterface<DeviceWithoutWifi> {};

// A storage-only dongle or a hard disk: the model is decided, no Wi-Fi thread starts, the keypad
// part starts (its monitor is the one new thread) and its LED entries answer.
TEST_P(ServiceInitWithoutWifi, StartsOnlyTheKeypadPart) {
    machine_.add(GetParam().shape, {.drive = "E:"});
    const std::string volume = kestro::test::volumeLibraryPath(machine_.description());
    const size_t threadsBefore = threadCount();
    EXPECT_EQ(init(volume.c_str(), ZD_KESTRO_MODE_NORMAL), 0);
    EXPECT_EQ(threadCount(), threadsBefore + 1);
    EXPECT_EQ(deviceModel(), GetParam().model);
    EXPECT_EQ(isWifiDevice(), 0);
    EXPECT_EQ(setLedOn(1, 100), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ServiceInitWithoutWifi,
    testing::Values(DeviceWithoutWifi{km::Shape::UsbStick, ZD_KESTRO_MODEL_USB},
                    DeviceWithoutWifi{km::Shape::SataDisk, ZD_KESTRO_MODEL_HDD}),
    [](const testing::TestParamInfo<DeviceWithoutWifi>& info) {
        return info.param.model == ZD_KESTRO_MODEL_USB ? std::string("StorageOnlyDongle")
                                                       : std::string("HardDisk");
    });

// A Wi-Fi dongle from start to unplug and back: the model, the link and the keypad come up, an
// LED command reaches the dongle, and pulling the dongle out is reported once.
TEST_F(ServiceInit, WifiDongleComesUpAndItsLossIsReportedOnce) {
    const km::PlugOptions options{.drive = "E:", .serial = "WIFI0001"};
    machine_.add(km::Shape::KestroEmeaVx20, options);
    const std::string volume = kestro::test::volumeLibraryPath(machine_.description());
    ASSERT_EQ(application_.call([&] { return init(volume.c_str(), ZD_KESTRO_MODE_NORMAL); }), 0);
    EXPECT_EQ(deviceModel(), ZD_KESTRO_MODEL_EMEA);
    EXPECT_EQ(isWifiDevice(), 1);
    ASSERT_TRUE(buttonCodes().waitFor(ZD_KESTRO_CODE_CONNECTED));
    ASSERT_TRUE(wifiCodes().waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE));

    kestro::dongle::KeypadFirmware& keypad = *machine_.dongle(0).keypad();
    const size_t commandsBefore = keypad.ledCommands();
    EXPECT_EQ(setLedOn(0x01, 5000), 0);
    ASSERT_TRUE(keypad.waitForReports(commandsBefore + 1, std::chrono::seconds(10)));
    EXPECT_EQ(keypad.led(0), (kestro::dongle::LedState{kestro::dongle::LedMode::On, 50, 0}));

    machine_.unplug(0);
    ASSERT_TRUE(buttonCodes().waitFor(ZD_KESTRO_CODE_REMOVED));
    // Back again: the search went on after the loss, and reported nothing more on the way.
    machine_.plugAgain(0, km::Shape::KestroEmeaVx20, options);
    ASSERT_TRUE(buttonCodes().waitFor(ZD_KESTRO_CODE_CONNECTED, 2));
    EXPECT_EQ(buttonCodes().codes(),
              (std::vector<uint32_t>{ZD_KESTRO_CODE_CONNECTED, ZD_KESTRO_CODE_REMOVED,
                                     ZD_KESTRO_CODE_CONNECTED}));
}

// A callback record with a null function: the host wants no codes of that kind. The library
// starts all the same, and both parts run without calling the missing function.
TEST_F(ServiceInit, AHostWithOnlyAButtonCallbackGetsKeypadEvents) {
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "WIFI0002"});
    const std::string volume = kestro::test::volumeLibraryPath(machine_.description());
    zd_KestroServiceCallBackFuncTag callbacks = {recordingCallbacks()->pUsbSendPressButton,
                                                 nullptr};
    zd_KestroServiceInitInfoTag initInfo{ZD_KESTRO_MODE_NORMAL};
    ASSERT_EQ(application_.call([&] { return init(volume.c_str(), &callbacks, &initInfo); }), 0);
    EXPECT_EQ(isWifiDevice(), 1);
    ASSERT_TRUE(buttonCodes().waitFor(ZD_KESTRO_CODE_CONNECTED));
    // The link's own connection-state request was answered, with no Wi-Fi callback to tell.
    kestro::dongle::WifiFirmware& wifi = *machine_.dongle(0).wifi();
    ASSERT_TRUE(wifi.waitForRequests(0x01, 0x01, 1, std::chrono::seconds(20)));
    EXPECT_EQ(entryAt<tZd_KestroService_GetInt>(22)(), 0);
    ASSERT_TRUE(wifi.waitForRequests(0x01, 0x02, 1, std::chrono::seconds(20)));
    EXPECT_TRUE(wifiCodes().codes().empty());
}

TEST_F(ServiceInit, AHostWithOnlyAWifiCallbackGetsWifiCodes) {
    machine_.add(km::Shape::KestroWwVx20, {.drive = "E:", .serial = "WIFI0003"});
    const std::string volume = kestro::test::volumeLibraryPath(machine_.description());
    zd_KestroServiceCallBackFuncTag callbacks = {nullptr, recordingCallbacks()->pWifiResponse};
    zd_KestroServiceInitInfoTag initInfo{ZD_KESTRO_MODE_NORMAL};
    ASSERT_EQ(application_.call([&] { return init(volume.c_str(), &callbacks, &initInfo); }), 0);
    ASSERT_TRUE(wifiCodes().waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE));
    // The keypad part found the keypad (an LED command reaches it) without a button callback.
    kestro::dongle::KeypadFirmware& keypad = *machine_.dongle(0).keypad();
    for (int attempt = 0; attempt < 200 && keypad.ledCommands() == 0; ++attempt) {
        EXPECT_EQ(setLedOn(0x01, 5000), 0);
        keypad.waitForReports(1, std::chrono::milliseconds(100));
    }
    EXPECT_GT(keypad.ledCommands(), 0u);
    EXPECT_TRUE(buttonCodes().codes().empty());
}

}  // namespace
