// System requests, general data and firmware transfer through the engine and the dongle
// firmware stand-in.
#include <fstream>
#include <string>
#include <vector>

#include "wifi_engine_fixture.h"

namespace kestro::test {
namespace {

namespace kd = kestro::dongle;

using WifiSystemTest = WifiEngineTest;

// Without data the item is a query: name set, data pointer null, length 0. With data it is a save.
// Both strings are pointed to and not copied, so they must outlive the item.
tZd_KestroWifi_GeneralDataInfoTag item(std::string& name, std::string* data = nullptr) {
    tZd_KestroWifi_GeneralDataInfoTag info{};
    info.pName = name.data();
    info.nameLen = static_cast<uint32_t>(name.size());
    if (data != nullptr) {
        info.pData = reinterpret_cast<uint8_t*>(data->data());
        info.dataLen = static_cast<uint32_t>(data->size());
    }
    return info;
}

TEST_F(WifiSystemTest, ModuleNameVersionAndMacAreAnswered) {
    kd::DongleSetup setup = defaultSetup();
    setup.wifi.mac = kd::MacAddress{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    setup.wifi.version = {2, 1, 0, 7};
    // The changed setup has to go in with start(), as the module data is to be in place before the
    // engine asks for it.
    ASSERT_TRUE(start(setup));
    ASSERT_EQ(zd_Kestro_Wifi_GetSystemModuleName(), 0);
    ASSERT_EQ(zd_Kestro_Wifi_GetSystemVersion(), 0);
    ASSERT_EQ(zd_Kestro_Wifi_GetDeviceWifiMac(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_MODULE_NAME));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SYSTEM_VERSION));
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_WIFI_MAC));

    tZd_KestroWifi_SystemMoudleNameTag name{};
    zd_Kestro_Wifi_ResponseGetSystemModuleName(&name);
    // The string is built from pointer and length, so the check does not depend on a closing zero.
    EXPECT_EQ(std::string(name.pModuleName, name.moduleNameLen), "VX20");
    zd_Kestro_Wifi_FreeSystemModuleName(&name);
    uint8_t version[4] = {};
    zd_Kestro_Wifi_ResponseGetSystemVersion(version);
    EXPECT_EQ(std::vector<uint8_t>(version, version + 4), (std::vector<uint8_t>{2, 1, 0, 7}));
    uint8_t mac[6] = {};
    zd_Kestro_Wifi_ResponseGetDeviceWifiMac(mac);
    EXPECT_EQ(mac[5], 0x5F);
    EXPECT_EQ(zd_Kestro_Wifi_GetDriverState(), 1);
}

TEST_F(WifiSystemTest, SettingsLockWithALongPasswordRoundTripsWhole) {
    ASSERT_TRUE(start());
    std::string name = "WIFI_PROTECTION";
    tZd_KestroWifi_GeneralDataInfoTag query = item(name);
    // The Response function reads what the engine has kept from an answer and does not ask the
    // dongle itself, so before the first answer it returns the not-cached error.
    EXPECT_EQ(zd_Kestro_Wifi_ResponseGetGeneralData(&query), ZD_ERROR_GENERAL_DATA_NOT_CACHED);

    // 201 bytes: the leading "1" and 200 times 'k'. Both the way out and the way back have to keep
    // the full length.
    std::string value = "1" + std::string(200, 'k');  // longer than any fixed parse buffer
    tZd_KestroWifi_GeneralDataInfoTag save = item(name, &value);
    ASSERT_EQ(zd_Kestro_Wifi_SaveGeneralData(&save), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SAVE_GENERAL_DATA));
    ASSERT_EQ(zd_Kestro_Wifi_GetGeneralData(&query), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA));
    ASSERT_EQ(zd_Kestro_Wifi_ResponseGetGeneralData(&query), 0);
    // The value is compared by length, as the data is raw bytes. The query then owns this copy
    // until the Free call below, which also clears the pointer.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(query.pData), query.dataLen), value);
    zd_Kestro_Wifi_FreeGetGeneralData(&query);
    EXPECT_EQ(query.pData, nullptr);

    // Only the first item name ever answered is kept.
    std::string other = "OTHER_ITEM";
    std::string otherValue = "x";
    tZd_KestroWifi_GeneralDataInfoTag saveOther = item(other, &otherValue);
    ASSERT_EQ(zd_Kestro_Wifi_SaveGeneralData(&saveOther), 0);
    tZd_KestroWifi_GeneralDataInfoTag queryOther = item(other);
    ASSERT_EQ(zd_Kestro_Wifi_GetGeneralData(&queryOther), 0);
    // The second answer has come by now, so the not-cached result below means that it was not
    // kept, and not merely that it was still on its way.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA, 2));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseGetGeneralData(&queryOther), ZD_ERROR_GENERAL_DATA_NOT_CACHED);
}

// Covers a name of 256 bytes, a value of 2100 bytes and a null item, each answered at once with
// the bad-parameter code.
TEST_F(WifiSystemTest, GeneralDataRequestsTheFrameCannotCarryAreRefused) {
    ASSERT_TRUE(start());
    std::string longName(256, 'n');
    tZd_KestroWifi_GeneralDataInfoTag query = item(longName);
    EXPECT_EQ(zd_Kestro_Wifi_GetGeneralData(&query), ZD_ERROR_BAD_PARAMETER);
    std::string name = "WIFI_PROTECTION";
    std::string huge(2100, 'd');
    tZd_KestroWifi_GeneralDataInfoTag save = item(name, &huge);
    EXPECT_EQ(zd_Kestro_Wifi_SaveGeneralData(&save), ZD_ERROR_BAD_PARAMETER);
    tZd_KestroWifi_GeneralDataInfoTag empty = item(name);
    EXPECT_EQ(zd_Kestro_Wifi_SaveGeneralData(&empty), 0);  // dataLen 0 without data: accepted
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SAVE_GENERAL_DATA));
    // The accepted save without data leaves the item with an empty value on the dongle.
    EXPECT_EQ(wifi().generalData(name), std::vector<uint8_t>{});
    EXPECT_EQ(zd_Kestro_Wifi_SaveGeneralData(nullptr), ZD_ERROR_BAD_PARAMETER);
}

TEST_F(WifiSystemTest, MalformedGeneralDataAnswerIsNotCached) {
    kd::DongleSetup setup = defaultSetup();
    // The dongle holds this value from the start, so the second query, which gets a normal answer,
    // has something to return.
    setup.wifi.generalData["WIFI_PROTECTION"] = {'0'};
    ASSERT_TRUE(start(setup));
    // Spoils one answer. The code for it still comes, but nothing is kept, and the next answer can
    // fill the cache as if it were the first.
    wifi().script(0x10, 0x11, {.action = kd::ReplyRule::Action::Malformed, .times = 1});
    std::string name = "WIFI_PROTECTION";
    tZd_KestroWifi_GeneralDataInfoTag query = item(name);
    ASSERT_EQ(zd_Kestro_Wifi_GetGeneralData(&query), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseGetGeneralData(&query), ZD_ERROR_GENERAL_DATA_NOT_CACHED);
    ASSERT_EQ(zd_Kestro_Wifi_GetGeneralData(&query), 0);
    // Waits for the second code in total, since the first belongs to the malformed answer.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA, 2));
    ASSERT_EQ(zd_Kestro_Wifi_ResponseGetGeneralData(&query), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(query.pData), query.dataLen), "0");
    zd_Kestro_Wifi_FreeGetGeneralData(&query);
}

TEST_F(WifiSystemTest, MissingFirmwareFileIsReportedOnce) {
    ASSERT_TRUE(start());
    // The path in the form the engine takes. When a test has to write the file itself, it uses
    // hostPathOnVolume() for the same name. Here no file is written, so opening it must fail.
    std::string path = libraryPathOnVolume(description(), "missing.bin");
    tZd_KestroWifi_DeviceUpdateFwTag update{path.data(), static_cast<uint32_t>(path.size())};
    ASSERT_EQ(zd_Kestro_Wifi_SetDeviceUpdateFw(&update), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetDeviceUpdateFw(), ZD_KESTRO_WIFI_FW_OPEN_FAILED);
    // Reading the state also resets it: the first call returns the failure and the next one IDLE.
    // A caller therefore has to keep the value it has read.
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetDeviceUpdateFw(), ZD_KESTRO_WIFI_FW_IDLE);
}

TEST_F(WifiSystemTest, EmptyFirmwareFileFailsAfterStarting) {
    ASSERT_TRUE(start());
    // The unnamed stream creates the file and closes it at once, with no bytes in it.
    std::ofstream(hostPathOnVolume(description(), "empty.bin"));
    std::string path = libraryPathOnVolume(description(), "empty.bin");
    tZd_KestroWifi_DeviceUpdateFwTag update{path.data(), static_cast<uint32_t>(path.size())};
    ASSERT_EQ(zd_Kestro_Wifi_SetDeviceUpdateFw(&update), 0);
    // Two state codes are expected here, where the missing file is waited for with one: the file
    // opens, the transfer starts, and then it fails. Reading after the first code could return the
    // earlier state.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_UPDATE_FW_STATE, 2));
    EXPECT_EQ(zd_Kestro_Wifi_ResponseSetDeviceUpdateFw(), ZD_KESTRO_WIFI_FW_FAILED);
}

TEST_F(WifiSystemTest, FirmwareIsSentInChunksAndTheDongleComesBackWithIt) {
    ASSERT_TRUE(start());
    std::string image = "version=3.0.0.1\n";
    // The version line takes 16 bytes, so the loop adds 4049. Stepping by 7 runs through all 256
    // byte values before it repeats, so zeros and line ends are in the image and must pass
    // unchanged.
    for (int i = 0; image.size() < 4065; ++i) {
        image.push_back(static_cast<char>(i * 7));
    }
    image.resize(4065);
    // Binary mode keeps Windows from turning each line feed into two bytes, which would change
    // both the size and the content.
    std::ofstream(hostPathOnVolume(description(), "fw.bin"), std::ios::binary) << image;
    std::string path = libraryPathOnVolume(description(), "fw.bin");
    tZd_KestroWifi_DeviceUpdateFwTag update{path.data(), static_cast<uint32_t>(path.size())};
    ASSERT_EQ(zd_Kestro_Wifi_SetDeviceUpdateFw(&update), 0);
    // The state is read again and again until it is DONE. Each read uses up the state it returns,
    // so the steps before DONE are dropped here and DONE cannot be checked a second time.
    ASSERT_TRUE(codes_.waitUntil(
        [] { return zd_Kestro_Wifi_ResponseSetDeviceUpdateFw() == ZD_KESTRO_WIFI_FW_DONE; }));
    // 4065 is 2 x 2032 + 1. The expected three requests depend on this size, so a change to the
    // image length may need another count.
    EXPECT_EQ(wifi().requestCount(0xFE, 0xF7), 3u);
    const auto received = wifi().lastFirmwareImage();
    EXPECT_EQ(std::string(received.begin(), received.end()), image);
    // The version comes from the first line of the image. It may change after DONE has been
    // reported, so the test waits for it.
    EXPECT_TRUE(codes_.waitUntil([&] {
        return wifi().version() == kd::FirmwareVersion{3, 0, 0, 1};
    }));
}

// At the real pace (time factor 1): after the image the dongle restarts, which takes it off the
// machine and brings it back; the engine loses the link, finds the dongle again and reads the
// new version from it.
TEST_F(WifiSystemTest, AtTheRealPaceTheEngineSeesTheRestartedDongleWithItsNewVersion) {
    // Set before start(), so that the machine and the dongle run at this pace from the beginning.
    timeFactor_ = 1.0;
    ASSERT_TRUE(start());
    const std::string image = "version=3.0.0.1\nimage";
    std::ofstream(hostPathOnVolume(description(), "fw.bin"), std::ios::binary) << image;
    std::string path = libraryPathOnVolume(description(), "fw.bin");
    // Opening the link has already given connection-state codes, so the count is taken before the
    // update and the loss is recognised as one more than that.
    const size_t lossesBefore = codes_.count(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE);
    const uint64_t phaseBefore = dongle().restartPhase();

    tZd_KestroWifi_DeviceUpdateFwTag update{path.data(), static_cast<uint32_t>(path.size())};
    ASSERT_EQ(zd_Kestro_Wifi_SetDeviceUpdateFw(&update), 0);
    ASSERT_TRUE(codes_.waitUntil(
        [] { return zd_Kestro_Wifi_ResponseSetDeviceUpdateFw() == ZD_KESTRO_WIFI_FW_DONE; }));
    // The link is lost (one more connection-state code) and comes back connected.
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE, lossesBefore + 1));
    // Has to follow the wait for the loss. Before the restart the state is connected as well, and
    // this check would pass without the dongle ever having gone.
    ASSERT_TRUE(waitForConnectionState(ZD_KESTRO_WIFI_CONNECTED));
    EXPECT_GT(dongle().restartPhase(), phaseBefore) << "the dongle left the machine";

    // Taken right before the request, so that a version code from earlier cannot satisfy the wait
    // and let the old version be read.
    const size_t versionsBefore = codes_.count(ZD_KESTRO_WIFI_RESPONSE_SYSTEM_VERSION);
    ASSERT_EQ(zd_Kestro_Wifi_GetSystemVersion(), 0);
    ASSERT_TRUE(codes_.waitFor(ZD_KESTRO_WIFI_RESPONSE_SYSTEM_VERSION, versionsBefore + 1));
    uint8_t version[4] = {};
    zd_Kestro_Wifi_ResponseGetSystemVersion(version);
    EXPECT_EQ(std::vector<uint8_t>(version, version + 4), (std::vector<uint8_t>{3, 0, 0, 1}));
}

}  // namespace
}  // namespace kestro::test
