// The macOS back end of the HID layer against dongle stand-ins on simulated machines.
#include <chrono>
#include <cstring>
#include <cwchar>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dongle_fixture.h"
#include "hid/hid.h"
#include "hid/hid_device_tree.h"
#include "kestro_macos/inspection.h"

namespace km = kestro::machine;

namespace {

constexpr unsigned short kVendor = 0x05DD;
constexpr unsigned short kVx20 = 0xE013;
// Both interfaces of a dongle have the same vendor and product id, so the report length is what
// tells them apart when one is opened: 16 for the keypad, 2048 for Wi-Fi.
constexpr unsigned int kKeypadLength = 16;
constexpr unsigned int kWifiLength = 2048;
constexpr auto kEventTimeout = std::chrono::seconds(10);
// The same limit as kEventTimeout, for the calls that take plain milliseconds. The two have to be
// changed together.
constexpr long kEventTimeoutMs = 10000;

// unique_ptr does not call its deleter for null, so the result of a failed open can be stored in a
// Device as it is.
struct DeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using Device = std::unique_ptr<hid_device, DeviceCloser>;

struct ListFreer {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};
using DeviceList = std::unique_ptr<hid_device_info, ListFreer>;

// The returned pointers are borrowed: they are valid only as long as the list they came from,
// which frees all its nodes together.
std::vector<hid_device_info*> nodesOf(const DeviceList& list) {
    std::vector<hid_device_info*> nodes;
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    return nodes;
}

// Builds a 16-byte keypad report. The first byte is the report id, which decides how the layer
// passes the report on; the marker in byte 4 lets a test tell otherwise equal reports apart.
std::vector<uint8_t> keypadReport(uint8_t first, uint8_t marker = 0x04) {
    std::vector<uint8_t> report(kKeypadLength, 0);
    report[0] = first;
    report[1] = 0xE8;
    report[2] = 2;
    report[3] = 1;
    report[4] = marker;
    return report;
}

class HidMacTest : public ::testing::Test {
  protected:
    kestro::test::ServedDongle& plug(km::Shape shape, const km::PlugOptions& options = {}) {
        return machine_.add(shape, options);
    }

    // The keypad of a VX20, opened, with its dongle serving the connection.
    Device openKeypad(kestro::test::ServedDongle& dongle, const wchar_t* serial = nullptr) {
        // A null serial is used when a single dongle is plugged in. With two equal models the
        // serial has to be given, since ids and report lengths match both.
        Device device(hid_openForReportSizeAndSerialNumber(kVendor, kVx20, kKeypadLength,
                                                           kKeypadLength, serial));
        if (device) {
            EXPECT_TRUE(dongle.standIn->keypad()->waitForHosts(1, kEventTimeout));
        }
        return device;
    }

    // As a member of the fixture the machine outlives the local variables of each test, so handles
    // are closed while their dongles still exist.
    kestro::test::DongleMachine machine_;
};

// ---- enumeration ----

struct EnumerationCase {
    // One dongle to plug in and what its nodes must show. The serial is the expected text, which
    // for a device without one is empty.
    const char* name;
    km::Shape shape;
    unsigned short productId;
    km::PlugOptions options;
    const wchar_t* serial;
};

class HidMacEnumerationTest : public HidMacTest,
                              public ::testing::WithParamInterface<EnumerationCase> {};

TEST_P(HidMacEnumerationTest, ListsBothInterfacesWithTheirProperties) {
    const EnumerationCase& c = GetParam();
    plug(c.shape, c.options);

    DeviceList list(hid_enumerate(kVendor, c.productId));
    const auto nodes = nodesOf(list);
    ASSERT_EQ(nodes.size(), 2u);
    // The rows are in the order in which the nodes must be listed, keypad first and Wi-Fi second,
    // because the loop pairs them by index.
    const struct {
        unsigned int length;
        unsigned short usage;
        const wchar_t* product;
    } expected[] = {{kKeypadLength, 1, L"Kestro Keypad"}, {kWifiLength, 2, L"Kestro Wi-Fi"}};
    char pathStart[32];
    // Only the start of the path can be predicted: for product 0xE013 it is USB_05dd_e013_, in
    // lower-case hex with four digits. What follows has to differ between the two interfaces,
    // which is checked after the loop.
    std::snprintf(pathStart, sizeof pathStart, "USB_05dd_%04hx_", c.productId);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const hid_device_info& node = *nodes[i];
        EXPECT_EQ(node.vendor_id, kVendor);
        EXPECT_EQ(node.product_id, c.productId);
        EXPECT_EQ(node.input_report_length, expected[i].length);
        EXPECT_EQ(node.output_report_length, expected[i].length);
        EXPECT_EQ(node.usage_page, 0xFF00);
        EXPECT_EQ(node.usage, expected[i].usage);
        EXPECT_EQ(node.release_number, 0x0100);
        EXPECT_EQ(node.interface_number, -1);
        ASSERT_NE(node.serial_number, nullptr) << "a missing string is empty, never null";
        EXPECT_STREQ(node.serial_number, c.serial);
        ASSERT_NE(node.manufacturer_string, nullptr);
        EXPECT_STREQ(node.manufacturer_string, L"Kestro");
        ASSERT_NE(node.product_string, nullptr);
        EXPECT_STREQ(node.product_string, expected[i].product);
        ASSERT_NE(node.path, nullptr);
        EXPECT_EQ(std::strncmp(node.path, pathStart, std::strlen(pathStart)), 0) << node.path;
    }
    EXPECT_STRNE(nodes[0]->path, nodes[1]->path);
}

INSTANTIATE_TEST_SUITE_P(
    Dongles, HidMacEnumerationTest,
    ::testing::Values(
        EnumerationCase{
            "Vx20", km::Shape::KestroEmeaVx20, kVx20, {.serial = "VX20SER01"}, L"VX20SER01"},
        EnumerationCase{
            "KestroOne", km::Shape::KestroOneVx25, 0xE015, {.serial = "ONE25SER"}, L"ONE25SER"},
        EnumerationCase{
            "WithoutSerial", km::Shape::KestroEmeaVx20, kVx20, {.withoutSerial = true}, L""}),
    [](const auto& info) { return info.param.name; });

TEST_F(HidMacTest, BothIdsMustMatchUnlessBothAreZero) {
    plug(km::Shape::KestroEmeaVx20);
    plug(km::Shape::KestroOneVx25);
    // A product id of 0 next to a real vendor id is no wildcard and matches nothing. With both ids
    // 0 everything is listed: two dongles with two interfaces each, so 4 nodes.
    EXPECT_EQ(DeviceList(hid_enumerate(kVendor, 0)), nullptr);
    EXPECT_EQ(nodesOf(DeviceList(hid_enumerate(0, 0))).size(), 4u);
}

TEST_F(HidMacTest, TheSameDeviceKeepsItsPathAcrossEnumerations) {
    plug(km::Shape::KestroEmeaVx20);
    DeviceList first(hid_enumerate(kVendor, kVx20));
    DeviceList second(hid_enumerate(kVendor, kVx20));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->path, second->path);
    // A path of the right form that belongs to no plugged device must not open the nearest match.
    EXPECT_EQ(Device(hid_open_path("USB_05dd_e013_0x1")), nullptr);
}

// ---- opening, writing, reading ----

TEST_F(HidMacTest, SearchBySerialOpensTheRightOneOfTwoDongles) {
    auto& first = plug(km::Shape::KestroEmeaVx20, {.serial = "AAAA0001"});
    auto& second = plug(km::Shape::KestroEmeaVx20, {.serial = "BBBB0002"});
    // The search counts interfaces with the given report lengths. Each dongle has one with 16
    // bytes, so two dongles give 2 and not 4.
    EXPECT_EQ(hid_searchDeviceForReportSize(kVendor, kVx20, kKeypadLength, kKeypadLength), 2);

    Device device = openKeypad(second, L"BBBB0002");
    ASSERT_NE(device, nullptr);
    wchar_t serial[32];
    // The result counts the terminator: 8 characters and the zero make 9.
    EXPECT_EQ(hid_get_serial_number_string(device.get(), serial, 32), 9);
    EXPECT_STREQ(serial, L"BBBB0002");

    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(device.get(), report.data(), report.size()), 16);
    EXPECT_EQ(second.keypad.waitFor(0), report);
    // Checked once the second dongle has its report, so a write that went to the wrong device
    // shows here.
    EXPECT_EQ(first.keypad.count(), 0u);
}

TEST_F(HidMacTest, StringGettersCountTheTerminatorAndStopAtTheBuffer) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20, {.withoutSerial = true});
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    wchar_t text[32];
    // 13 characters and the terminator make 14.
    EXPECT_EQ(hid_get_product_string(device.get(), text, 32), 14);
    EXPECT_STREQ(text, L"Kestro Keypad");
    // With room for 4 characters the text is cut to Kest and fills the buffer, leaving no place
    // for a terminator. That is why the next line compares by length and not as a terminated
    // string.
    EXPECT_EQ(hid_get_manufacturer_string(device.get(), text, 4), 4);
    EXPECT_EQ(std::wstring(text, 4), L"Kest");
    // A missing serial gives 0, not the 1 that an empty string with its terminator would count.
    EXPECT_EQ(hid_get_serial_number_string(device.get(), text, 32), 0);
}

// Whatever the first byte, the dongle receives the whole 16-byte report: report id 0 goes on the
// wire as its own byte in front of the 15 bytes after it.
class HidMacWriteTest : public HidMacTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(HidMacWriteTest, DongleReceivesTheWholeReport) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    const auto report = keypadReport(GetParam());
    EXPECT_EQ(hid_write(device.get(), report.data(), report.size()), 16);
    EXPECT_EQ(dongle.keypad.waitFor(0), report);
}

INSTANTIATE_TEST_SUITE_P(ReportIds, HidMacWriteTest, ::testing::Values(0x8E, 0x00));

// What a reader gets for a report sent with a given first byte. For 0xE8 all 16 bytes arrive,
// starting at index 0; for 0x00 the id is dropped and the 15 bytes from index 1 arrive.
struct InputCase {
    const char* name;
    uint8_t firstByte;
    size_t expectedLength;  // a report id of 0 is not part of the report
    size_t firstKept;       // index of the sent byte that comes out first
};

class HidMacInputTest : public HidMacTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(HidMacInputTest, ReportReachesTheReader) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    const auto sent = keypadReport(GetParam().firstByte);
    ASSERT_EQ(dongle.standIn->sendKeypadReport(sent), 1);

    // The buffer is larger than any keypad report, so the returned length must come from the
    // report and not from the buffer. The filler 0xCC differs from the bytes expected.
    std::vector<uint8_t> received(64, 0xCC);
    const int length = hid_read_timeout(device.get(), received.data(), received.size(), 10000);
    ASSERT_EQ(length, static_cast<int>(GetParam().expectedLength));
    EXPECT_EQ(std::vector<uint8_t>(received.begin(), received.begin() + length),
              std::vector<uint8_t>(sent.begin() + GetParam().firstKept, sent.end()));
}

INSTANTIATE_TEST_SUITE_P(ReportIds, HidMacInputTest,
                         ::testing::Values(InputCase{"WithReportId", 0xE8, 16, 0},
                                           InputCase{"WithoutReportId", 0x00, 15, 1}),
                         [](const auto& info) { return info.param.name; });

// 40 reports with the markers 0 to 39 are sent while nobody reads. The queue keeps 32, so the
// first 8 are dropped and reading starts at marker 8.
TEST_F(HidMacTest, UnreadReportsKeepTheNewest32OldestFirst) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    // The counter is not reset here, so the wait below is for 40 more than its present value.
    const long before = kestro_IOHIDDeliveredInputReportCount();
    for (uint8_t i = 0; i < 40; ++i) {
        ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, i)), 1);
    }
    // All reports have to be delivered before the first read: a read in between would make room in
    // the queue and change which reports are dropped.
    ASSERT_TRUE(kestro_IOHIDWaitForDeliveredInputReports(before + 40, kEventTimeoutMs));

    for (uint8_t expected = 8; expected < 40; ++expected) {
        uint8_t report[16] = {};
        ASSERT_EQ(hid_read_timeout(device.get(), report, sizeof report, 0), 16);
        EXPECT_EQ(report[4], expected);
    }
    uint8_t report[16];
    // With a time limit of 0 the read only looks into the queue; the 0 shows that the 32 reports
    // above were all there were.
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, 0), 0);
}

TEST_F(HidMacTest, ShortBufferGetsTheStartOfTheReport) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8)), 1);
    uint8_t report[3] = {};
    // The result is the number of bytes copied, 3, and not the 16 of the whole report.
    ASSERT_EQ(hid_read_timeout(device.get(), report, sizeof report, 10000), 3);
    EXPECT_EQ(report[0], 0xE8);
    EXPECT_EQ(report[2], 2);
}

class HidMacEmptyReadTest : public HidMacTest, public ::testing::WithParamInterface<int> {};

TEST_P(HidMacEmptyReadTest, ReadWithoutReportsTimesOut) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    uint8_t report[16];
    // No report in time is 0, both when only polling and after a wait of 50 ms. It must stay
    // distinct from -1, which a read gives once the device is gone.
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, HidMacEmptyReadTest, ::testing::Values(0, 50));

// ---- unplugging and closing ----

// A read blocked without a time limit, run on its own thread.
std::future<int> blockedRead(hid_device* device) {
    // The future of std::async waits for its thread when it is destroyed. Callers declare it after
    // the Device, so the read has left the handle before the handle is closed.
    return std::async(std::launch::async, [device] {
        uint8_t report[16];
        return hid_read_timeout(device, report, sizeof report, -1);
    });
}

TEST_F(HidMacTest, UnplugEndsABlockedReadAndLaterOpensFail) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    auto read = blockedRead(device.get());

    // The unplug may come before or after the read has started to wait; the read has to end with
    // -1 in both cases.
    dongle.standIn->unplug();
    ASSERT_EQ(read.wait_for(kEventTimeout), std::future_status::ready);
    EXPECT_EQ(read.get(), -1);
    uint8_t report[16];
    // Even a read that does not wait reports the removal: -1, where an empty queue of a present
    // device would give 0.
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, 0), -1);
    const auto output = keypadReport(0x8E);
    EXPECT_EQ(hid_write(device.get(), output.data(), output.size()), -1);
    EXPECT_EQ(Device(hid_openForReportSize(kVendor, kVx20, kKeypadLength, kKeypadLength)), nullptr);
}

TEST_F(HidMacTest, ReportsReceivedBeforeTheUnplugAreStillRead) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    const long before = kestro_IOHIDDeliveredInputReportCount();
    ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, 7)), 1);
    // Without this wait the unplug could overtake the report, and the test would no longer be
    // about a report that is already queued.
    ASSERT_TRUE(kestro_IOHIDWaitForDeliveredInputReports(before + 1, kEventTimeoutMs));
    dongle.standIn->unplug();

    uint8_t report[16] = {};
    // The queue is emptied before the removal is reported. The first read returns the stored
    // report, the second finds nothing left and gives -1 instead of blocking for ever, although
    // neither has a time limit.
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, -1), 16);
    EXPECT_EQ(report[4], 7);
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, -1), -1);
}

// Closing one device leaves the removal notice of the others in place.
TEST_F(HidMacTest, UnplugAfterAnotherDeviceWasClosedStillEndsABlockedRead) {
    auto& first = plug(km::Shape::KestroEmeaVx20, {.serial = "AAAA0001"});
    auto& second = plug(km::Shape::KestroEmeaVx20, {.serial = "BBBB0002"});
    Device closedFirst = openKeypad(first, L"AAAA0001");
    Device device = openKeypad(second, L"BBBB0002");
    ASSERT_NE(closedFirst, nullptr);
    ASSERT_NE(device, nullptr);
    // This closes the first handle while the second stays open, the moment at which a removal
    // notice shared by both could get lost.
    closedFirst.reset();

    auto read = blockedRead(device.get());
    second.standIn->unplug();
    ASSERT_EQ(read.wait_for(kEventTimeout), std::future_status::ready);
    EXPECT_EQ(read.get(), -1);
}

TEST_F(HidMacTest, CloseOfAnUnpluggedDeviceReturns) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    auto read = blockedRead(device.get());
    dongle.standIn->unplug();
    ASSERT_EQ(read.wait_for(kEventTimeout), std::future_status::ready);
    // The close runs on a thread of its own so that one that hangs is seen as a timeout. The read
    // has ended by then, so nothing else uses the handle.
    auto close = std::async(std::launch::async, [&] { device.reset(); });
    EXPECT_EQ(close.wait_for(kEventTimeout), std::future_status::ready);
}

// What the hook below does on the read thread as it ends.
kestro::dongle::Dongle* dongleToUnplugAtThreadEnd = nullptr;
long removalsBeforeThreadEnd = 0;

// The hook takes no arguments, so the dongle and the earlier count come from the two globals
// above. It returns only once the removal is delivered or the time is up, which holds the ending
// thread in exactly the state under test.
void unplugAndAwaitTheRemoval() {
    dongleToUnplugAtThreadEnd->unplug();
    EXPECT_TRUE(kestro_IOHIDWaitForDeliveredRemovals(removalsBeforeThreadEnd + 1, kEventTimeoutMs));
}

// The read thread's run loop is freed as the thread ends, before hid_close has taken the device
// off the list that removals are matched against: a removal delivered in that moment wakes the
// device's loop, which must still be alive (the sanitizer presets catch a freed one).
TEST_F(HidMacTest, RemovalBetweenTheReadThreadsEndAndTheCloseIsHarmless) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    dongleToUnplugAtThreadEnd = dongle.standIn.get();
    // The count is taken before the hook is installed, so the one removal it waits for is the one
    // it causes itself.
    removalsBeforeThreadEnd = kestro_IOHIDDeliveredRemovalCount();
    kestro_CFRunLoopSetThreadEndHook(unplugAndAwaitTheRemoval);

    // Closing ends the read thread, and the hook unplugs the dongle from there, in the middle of
    // the close.
    device.reset();
    // The hook is taken out at once, or the read threads of later tests would call it with a
    // pointer to a dongle that no longer exists.
    kestro_CFRunLoopSetThreadEndHook(nullptr);
    // Exactly one more removal shows that the hook did run and that the unplug was not delivered
    // twice.
    EXPECT_EQ(kestro_IOHIDDeliveredRemovalCount(), removalsBeforeThreadEnd + 1);
}

// Lets output reports through again however the test ends.
struct OutputStall {
    OutputStall() { kestro_IOHIDSetOutputStalled(1); }
    ~OutputStall() { kestro_IOHIDSetOutputStalled(0); }
};

// hid_close waits for a write that is inside the layer, so the report is sent whole and nothing
// of the device is freed under the writer.
TEST_F(HidMacTest, CloseWaitsForAWriteInProgress) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    // The handle is released from its Device because the test calls hid_close itself; the deleter
    // would close it a second time.
    hid_device* device = openKeypad(dongle).release();
    ASSERT_NE(device, nullptr);
    const auto report = keypadReport(0x8E);
    std::future<int> write;
    std::future<void> close;
    {
        // The futures are declared outside this block so that the stall ends before they are
        // destroyed. If an assertion leaves the test early, the held write is let go first and the
        // futures can finish waiting for their threads.
        OutputStall stall;
        write = std::async(std::launch::async,
                           [&] { return hid_write(device, report.data(), report.size()); });
        // The close may start only when the write is known to be inside the layer; otherwise it
        // could come first and the write would use a freed handle.
        ASSERT_TRUE(kestro_IOHIDWaitForStalledOutputReports(1, kEventTimeoutMs));
        close = std::async(std::launch::async, [device] { hid_close(device); });
        // The close can never finish while the write is held.
        EXPECT_EQ(close.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    }
    ASSERT_EQ(write.wait_for(kEventTimeout), std::future_status::ready);
    ASSERT_EQ(close.wait_for(kEventTimeout), std::future_status::ready);
    EXPECT_EQ(write.get(), 16);
    EXPECT_EQ(dongle.keypad.waitFor(0), report);
}

TEST_F(HidMacTest, FeatureReportsAreRefusedByTheDongle) {
    auto& dongle = plug(km::Shape::KestroEmeaVx20);
    Device device = openKeypad(dongle);
    ASSERT_NE(device, nullptr);
    auto report = keypadReport(0x01);
    EXPECT_EQ(hid_send_feature_report(device.get(), report.data(), report.size()), -1);
    EXPECT_EQ(hid_get_feature_report(device.get(), report.data(), report.size()), -1);
}

TEST_F(HidMacTest, WindowsOnlySearchesFindNothing) {
    // A dongle with matching ids, report lengths and a drive is plugged in, so the null results
    // below come from the searches themselves and not from a missing device.
    plug(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    // The output pointers start with an address that cannot be read or freed, so a call that used
    // their old contents would crash.
    char* path = reinterpret_cast<char*>(1);
    char* serial = reinterpret_cast<char*>(1);
    EXPECT_EQ(hid_openForReportSizeAndHubForWin(kVendor, kVx20, 16, 16, "E:", 2, 2), nullptr);
    EXPECT_EQ(hid_openForReportSizeAndHidCompositeForWin(kVendor, kVx20, 16, 16, "x", 1, 1),
              nullptr);
    EXPECT_EQ(hid_openForReportSizeAndDevicePathForWin(kVendor, kVx20, 16, 16, "x"), nullptr);
    EXPECT_EQ(hid_openForReportSizeGetDevicePathForWin(kVendor, kVx20, 16, 16, &path), nullptr);
    EXPECT_EQ(
        hid_openForReportSizeGetDevicePathAndSNForWin(kVendor, kVx20, 16, 16, 2, &path, &serial),
        nullptr);
    EXPECT_EQ(hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(kVendor, kVx20, 16, 16, 2),
              nullptr);
    // Searches by interface number find nothing either, in line with the -1 that enumeration gives
    // as the interface number.
    EXPECT_EQ(hid_openForInterfaceNumberGetSN(kVendor, kVx20, 0, nullptr), nullptr);
    EXPECT_EQ(hid_openForInterfaceNumberAndSerialNumber(kVendor, kVx20, 0, nullptr), nullptr);
}

}  // namespace
