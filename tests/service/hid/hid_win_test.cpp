// The Windows back end of the HID layer against dongle stand-ins on simulated machines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dongle_fixture.h"
#include "hid/hid.h"

namespace km = kestro::machine;

namespace {

constexpr unsigned short kVendor = 0x05DD;

struct DeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using Device = std::unique_ptr<hid_device, DeviceCloser>;

struct ListFreer {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};
using DeviceList = std::unique_ptr<hid_device_info, ListFreer>;

std::vector<hid_device_info*> nodesOf(const DeviceList& list) {
    std::vector<hid_device_info*> nodes;
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<uint8_t> keypadReport(uint8_t first) {
    std::vector<uint8_t> report(16, 0);
    report[0] = first;
    report[1] = 0xE8;
    report[2] = 2;
    report[3] = 1;
    return report;
}

class HidWinTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(hid_preinit(), 0); }

    kestro::test::DongleMachine machine_;
};

TEST_F(HidWinTest, EnumerationListsInterfacesWithIdsLengthsStringsAndInterfaceNumbers) {
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "SER20"});
    machine_.add(km::Shape::Kestro, {.drive = "F:", .serial = "SERPLAIN"});

    DeviceList vx20(hid_enumerate(kVendor, 0xE013));
    auto nodes = nodesOf(vx20);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->input_report_length, 16u);
    EXPECT_EQ(nodes[0]->interface_number, 1);
    EXPECT_EQ(nodes[1]->output_report_length, 2048u);
    EXPECT_EQ(nodes[1]->interface_number, 2);
    ASSERT_NE(nodes[1]->serial_number, nullptr);
    EXPECT_EQ(std::wstring(nodes[1]->serial_number), L"SER20");
    EXPECT_NE(nodes[1]->dev_inst, 0u);

    DeviceList keypad(hid_enumerate(kVendor, 0xE002));
    ASSERT_EQ(nodesOf(keypad).size(), 1u);
    EXPECT_EQ(keypad->interface_number, -1) << keypad->path;

    EXPECT_EQ(DeviceList(hid_enumerate(kVendor, 0)).get(), nullptr)
        << "both ids must match unless both are 0";
    EXPECT_EQ(nodesOf(DeviceList(hid_enumerate(0, 0))).size(), 3u);
}

TEST_F(HidWinTest, WritesReachTheDongleAndReportsComeBackWithAndWithoutReportId) {
    auto& dongle = machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE012, 16, 16));
    ASSERT_NE(keypad, nullptr);

    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(dongle.keypad.waitFor(0), report);

    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    unsigned char buffer[64] = {};
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0xE8, 0x8E, 1, 0, 0x04});
    ASSERT_EQ(hid_read_timeout(keypad.get(), buffer, sizeof buffer, 5000), 16);
    EXPECT_EQ(buffer[0], 0xE8);
    EXPECT_EQ(buffer[4], 0x04);

    // A report without report ids starts with 0, which the layer drops.
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0x00, 0xE8, 0x8E, 1});
    ASSERT_EQ(hid_read_timeout(keypad.get(), buffer, sizeof buffer, 5000), 15);
    EXPECT_EQ(buffer[0], 0xE8);
    EXPECT_EQ(buffer[2], 1);

    // A short caller buffer gets the start of the report.
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0xE8, 0x8E, 1});
    EXPECT_EQ(hid_read_timeout(keypad.get(), buffer, 3, 5000), 3);
}

TEST_F(HidWinTest, ReadThatTimesOutStaysPendingAndTheNextCallCompletesIt) {
    auto& dongle = machine_.add(km::Shape::KestroLaVx10, {.drive = "E:"});
    Device wifi(hid_openForReportSize(kVendor, 0xE004, 2048, 2048));
    ASSERT_NE(wifi, nullptr);
    std::vector<unsigned char> buffer(2048);
    EXPECT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 50), 0);
    EXPECT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 0), 0);

    std::vector<uint8_t> frame(2048, 0x11);
    frame[0] = 0x01;
    ASSERT_EQ(dongle.standIn->sendWifiReport(frame), 1);
    ASSERT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 5000), 2048);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), frame);
}

// The cancelled read completes only after CancelIoEx returned, as Windows may complete it:
// hid_close waits for that completion before it frees the read's buffer and OVERLAPPED, which
// AddressSanitizer would otherwise catch being written after the free.
TEST_F(HidWinTest, CloseWithAReadPendingWaitsForTheCancelledReadToComplete) {
    machine_.add(km::Shape::KestroLaVx10, {.drive = "E:"});
    for (int round = 0; round < 3; ++round) {
        hid_device* wifi = hid_openForReportSize(kVendor, 0xE004, 2048, 2048);
        ASSERT_NE(wifi, nullptr);
        std::vector<unsigned char> buffer(2048);
        ASSERT_EQ(hid_read_timeout(wifi, buffer.data(), buffer.size(), 10), 0);
        hid_close(wifi);
    }
}

struct HubCase {
    const char* name;
    km::Shape shape;
    unsigned short productId;
    unsigned int reportLength;
    int hidDepth;
};

class HubSearchTest : public HidWinTest, public ::testing::WithParamInterface<HubCase> {};

// Two dongles of one kind: the volume's own HID interface is the one opened.
TEST_P(HubSearchTest, VolumeLeadsToTheHidInterfaceOfItsOwnDongle) {
    const HubCase& c = GetParam();
    machine_.add(c.shape, {.drive = "E:"});
    auto& second = machine_.add(c.shape, {.drive = "F:"});

    Device device(hid_openForReportSizeAndHubForWin(kVendor, c.productId, c.reportLength,
                                                    c.reportLength, "F:\\Kestro\\tarpex.exe",
                                                    c.hidDepth, 2));
    ASSERT_NE(device, nullptr);
    std::vector<uint8_t> report(c.reportLength, 0);
    report[0] = 0x8E;
    ASSERT_EQ(hid_write(device.get(), report.data(), report.size()),
              static_cast<int>(c.reportLength));
    auto& received = c.reportLength == 16 ? second.keypad : second.wifi;
    EXPECT_EQ(received.waitFor(0), report);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HubSearchTest,
    ::testing::Values(HubCase{"plain_keypad", km::Shape::Kestro, 0xE002, 16, 2},
                      HubCase{"vx10_wifi", km::Shape::KestroWwVx10, 0xE004, 2048, 3},
                      HubCase{"vx10_keypad", km::Shape::KestroEmeaVx10, 0xE004, 16, 3},
                      HubCase{"vx20_wifi", km::Shape::KestroEmeaVx20, 0xE013, 2048, 2},
                      HubCase{"vx20_keypad", km::Shape::KestroLaVx20, 0xE014, 16, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidWinTest, VolumeSearchFailsForWrongDepthsAndForDrivesWithoutVolume) {
    machine_.add(km::Shape::KestroWwVx10, {.drive = "E:"});
    EXPECT_EQ(hid_openForReportSizeAndHubForWin(kVendor, 0xE004, 2048, 2048, "E:", 2, 2), nullptr);

    testing::internal::CaptureStdout();
    EXPECT_EQ(hid_openForReportSizeAndHubForWin(kVendor, 0xE004, 2048, 2048, "Q:\\", 3, 2),
              nullptr);
    EXPECT_EQ(hid_openForReportSizeAndHubForWin(kVendor, 0xE004, 2048, 2048, "relative", 3, 2),
              nullptr);
    EXPECT_EQ(
        hid_openForReportSizeAndHubForWin(kVendor, 0xE004, 2048, 2048, "\\\\srv\\share", 3, 2),
        nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("device failed : hpath = \\\\?\\Q:, 2\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("device failed : hpath = \\\\?\\r:, 123\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("device failed : hpath = \\\\?\\\\:, 123\n"), std::string::npos)
        << printed;
}

TEST_F(HidWinTest, BareDriveLetterLeadsToTheVolumesHidInterface) {
    machine_.add(km::Shape::KestroWwVx10, {.drive = "E:"});
    Device device(hid_openForReportSizeAndHubForWin(kVendor, 0xE004, 2048, 2048, "E", 3, 2));
    EXPECT_NE(device, nullptr);
}

TEST_F(HidWinTest, CompositeSearchFindsTheKeypadBesideAWifiInterface) {
    auto& one = machine_.add(km::Shape::KestroOneVx25);
    char* wifiPath = nullptr;
    Device wifi(hid_openForReportSizeGetDevicePathForWin(kVendor, 0xE015, 2048, 2048, &wifiPath));
    ASSERT_NE(wifi, nullptr);
    ASSERT_NE(wifiPath, nullptr);
    Device keypad(
        hid_openForReportSizeAndHidCompositeForWin(kVendor, 0xE015, 16, 16, wifiPath, 2, 2));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(one.keypad.waitFor(0), report);

    Device samePath(
        hid_openForReportSizeAndDevicePathForWin(kVendor, 0xE015, 2048, 2048, wifiPath));
    EXPECT_NE(samePath, nullptr);
    EXPECT_EQ(hid_openForReportSizeAndDevicePathForWin(kVendor, 0xE015, 16, 16, wifiPath), nullptr);
    std::free(wifiPath);
}

TEST_F(HidWinTest, SerialNumbersComeThroughTheHubTree) {
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "FIRST20"});
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "F:", .serial = "SECOND20"});
    machine_.add(km::Shape::KestroEmeaVx10, {.drive = "G:", .serial = "gen one"});

    hid_path_serial_info* found =
        hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(kVendor, 0xE013, 2048, 2048, 2);
    std::vector<std::string> serials;
    while (found != nullptr) {
        serials.emplace_back(found->serialNumber != nullptr ? found->serialNumber : "(none)");
        hid_path_serial_info* next = found->next;
        std::free(found->path);
        std::free(found->serialNumber);
        std::free(found);
        found = next;
    }
    EXPECT_EQ(serials, (std::vector<std::string>{"FIRST20", "SECOND20"}));

    char* path = nullptr;
    char* serial = nullptr;
    Device vx10(hid_openForReportSizeGetDevicePathAndSNForWin(kVendor, 0xE004, 2048, 2048, 2, &path,
                                                              &serial));
    ASSERT_NE(vx10, nullptr);
    ASSERT_NE(serial, nullptr);
    EXPECT_STREQ(serial, "gen one");
    EXPECT_NE(std::string(path).find("pid_e004&mi_01"), std::string::npos) << path;
    std::free(path);
    std::free(serial);
}

TEST_F(HidWinTest, SearchBySerialNumberOpensTheRightDongleAndReportsTheSerial) {
    machine_.add(km::Shape::KestroWwVx20, {.drive = "E:", .serial = "AAA"});
    auto& wanted = machine_.add(km::Shape::KestroWwVx20, {.drive = "F:", .serial = "BBB"});
    EXPECT_EQ(hid_searchDeviceForReportSize(kVendor, 0xE012, 16, 16), 2);

    Device keypad(hid_openForReportSizeAndSerialNumber(kVendor, 0xE012, 16, 16, L"BBB"));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(wanted.keypad.waitFor(0), report);
    EXPECT_EQ(hid_openForReportSizeAndSerialNumber(kVendor, 0xE012, 16, 16, L"CCC"), nullptr);

    wchar_t* serial = nullptr;
    Device first(hid_openForReportSizeGetSN(kVendor, 0xE012, 2048, 2048, &serial));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(std::wstring(serial), L"AAA");
    std::free(serial);
}

TEST_F(HidWinTest, UnplugEndsABlockedReadAndLaterWritesFail) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE013, 16, 16));
    ASSERT_NE(keypad, nullptr);
    auto blockedRead = std::async(std::launch::async, [&] {
        unsigned char buffer[16];
        return hid_read_timeout(keypad.get(), buffer, sizeof buffer, -1);
    });
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    dongle.standIn->unplug();
    ASSERT_EQ(blockedRead.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(blockedRead.get(), -1);
    ASSERT_NE(hid_error(keypad.get()), nullptr);
    EXPECT_EQ(std::wstring(hid_error(keypad.get())), L"The device is not connected.");

    const auto report = keypadReport(0x8E);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
}

TEST_F(HidWinTest, WritesAreRefusedAfterShutdown) {
    auto& dongle = machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE012, 16, 16));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    ASSERT_EQ(hid_waitDestroy(), 0);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
    dongle.keypad.waitFor(0);
    EXPECT_EQ(dongle.keypad.count(), 1u);
}

TEST_F(HidWinTest, ReportSizeSearchStoresTheSerialEvenWhenTheOpenFails) {
    machine_.machine().builder().add(km::Shape::KestroWwVx20,
                                     {.drive = "E:", .serial = "NOSTANDIN"});
    machine_.machine().builder().save();
    // No dongle stand-in serves this device, but it is on the machine: it opens and stays silent.
    wchar_t* serial = nullptr;
    Device keypad(hid_openForReportSizeGetSN(kVendor, 0xE012, 16, 16, &serial));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(std::wstring(serial), L"NOSTANDIN");
    std::free(serial);
    ASSERT_NE(keypad, nullptr);
    unsigned char buffer[16];
    EXPECT_EQ(hid_read_timeout(keypad.get(), buffer, sizeof buffer, 20), 0);
    const auto report = keypadReport(0x8E);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
}

}  // namespace
