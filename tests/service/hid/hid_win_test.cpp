// The Windows back end of the HID layer against dongle stand-ins on simulated machines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include <windows.h>

#include <hidsdi.h>

#include <gtest/gtest.h>

#include "dongle_fixture.h"
#include "hid/hid.h"
#include "hid/hid_device_tree.h"

namespace km = kestro::machine;

namespace {

// Almost every search below pairs this id with a product id. Product id 0 is no wildcard beside
// it: that enumeration comes back empty.
constexpr unsigned short kVendor = 0x05DD;

// Lets a Device close its handle on every way out of a test, including the early return of a
// failed ASSERT. unique_ptr skips the deleter for a null pointer, so a search that found nothing
// needs no extra check.
struct DeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using Device = std::unique_ptr<hid_device, DeviceCloser>;

// Takes the head of the list, since hid_free_enumeration walks the next pointers and frees the
// whole chain. A node must therefore not be freed on its own.
struct ListFreer {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};
using DeviceList = std::unique_ptr<hid_device_info, ListFreer>;

// Flattens the linked list so that tests can count and index it. The pointers are borrowed: they
// dangle once the DeviceList is gone, so keep the list alive for as long as the nodes are read. A
// null list gives an empty vector.
std::vector<hid_device_info*> nodesOf(const DeviceList& list) {
    std::vector<hid_device_info*> nodes;
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    return nodes;
}

// Builds a full 16-byte report, the length the keypad opens ask for. Callers pass 0x8E first for
// reports written to the dongle and 0xE8 for reports it sends. The marker lands in byte 4, which
// is where the reading tests look to tell one report from the next.
std::vector<uint8_t> keypadReport(uint8_t first, uint8_t marker = 0) {
    std::vector<uint8_t> report(16, 0);
    report[0] = first;
    report[1] = 0xE8;
    report[2] = 2;
    report[3] = 1;
    report[4] = marker;
    return report;
}

// Sends keypad reports marked 0 to count-1 while nobody reads, and waits until the host has
// taken them all off the connection into its input buffer.
void sendWhileNobodyReads(kestro::test::ServedDongle& dongle, uint8_t count) {
    // A failed ASSERT returns from this helper alone, not from the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on to read reports that
    // were never sent.
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    for (uint8_t marker = 0; marker < count; ++marker) {
        ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, marker)), 1);
    }
    // Without this wait a reader could start while later reports are still on their way, before
    // they have pushed out the oldest ones, and would see marker 0 where the tests expect, say, 8.
    ASSERT_TRUE(dongle.standIn->keypad()->waitUntilHostsTookAll(std::chrono::seconds(10)));
}

// A handle of its own, opened overlapped, on the keypad interface of the 0xE013 dongle.
HANDLE openVx20Keypad() {
    // Stays null when no interface matches, which is what the check below relies on. Otherwise the
    // string belongs to this function and is released with std::free.
    char* path = nullptr;
    Device located(hid_openForReportSizeGetDevicePathForWin(kVendor, 0xE013, 16, 16, &path));
    if (path == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    // The handle that found the path has to go before the next open, which asks for exclusive
    // access (share mode 0) and would fail with a sharing violation beside it.
    located.reset();
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    std::free(path);
    return handle;
}

// Reads the rest of the ring with reads that must complete at once: reports marked `first` to
// `sent`-1, oldest first; then a read goes pending (it is cancelled and collected).
void expectRingHolds(HANDLE handle, unsigned first, unsigned sent) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // With first 8 and sent 40 this makes 32 reads, expecting markers 8 to 39.
    for (unsigned expected = first; expected < sent; ++expected) {
        unsigned char report[16] = {};
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        DWORD read = 0;
        // TRUE from an overlapped ReadFile means that it finished at once. A read that went
        // pending would return FALSE and stop the test here, naming the marker it was waiting for.
        ASSERT_TRUE(ReadFile(handle, report, sizeof report, &read, &overlapped)) << expected;
        EXPECT_EQ(read, 16u);
        EXPECT_EQ(report[4], expected);
        // The event must be set even for a read that completed at once, so that callers who skip
        // the return value and just wait on the event are served too.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    }
    unsigned char report[16];
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    // One read more than the ring should hold: going pending shows that it is empty, so a surplus
    // report fails the test just as a lost one does.
    EXPECT_FALSE(ReadFile(handle, report, sizeof report, nullptr, &overlapped));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    CancelIoEx(handle, &overlapped);
    DWORD ignored = 0;
    // CancelIoEx only asks for the cancel. The buffer and OVERLAPPED live on this stack frame, so
    // the function must block here until the read has really ended, or a late completion would
    // write into a dead frame.
    GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
    CloseHandle(event);
}

// How a reader waits for its read of a HID handle.
enum class ReadWait { OnTheEvent, InGetOverlappedResult, InASynchronousRead };

// One read of a keypad report, waited for as `wait` says; the report's marker, or -1 when the
// read failed.
int readMarker(HANDLE handle, ReadWait wait) {
    unsigned char report[16] = {};
    DWORD read = 0;
    if (wait == ReadWait::InASynchronousRead) {
        // No OVERLAPPED is passed, so ReadFile itself does the waiting and there is nothing to
        // collect afterwards.
        return ReadFile(handle, report, sizeof report, &read, nullptr) ? report[4] : -1;
    }
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    BOOL done = ReadFile(handle, report, sizeof report, &read, &overlapped);
    // Any error other than ERROR_IO_PENDING skips this block and leaves done FALSE, which becomes
    // -1 below.
    if (!done && GetLastError() == ERROR_IO_PENDING) {
        // For InGetOverlappedResult the first test is false, so no event wait happens and the
        // collecting call below does the blocking. The cancel is for an event wait that failed:
        // without it that collecting call could block with no report coming.
        if (wait == ReadWait::OnTheEvent && WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0) {
            CancelIoEx(handle, &overlapped);
        }
        done = GetOverlappedResult(handle, &overlapped, &read, TRUE);
    }
    CloseHandle(event);
    // A marker is one byte, 0 to 255, so -1 cannot be mistaken for one.
    return done ? report[4] : -1;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's dongles.
// machine_ is a member and outlives the locals of a test body, which means that Device handles are
// closed while the simulated machine still exists.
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
    // The order matters here: the keypad interface, with 16-byte reports, is listed before the
    // wifi interface with 2048-byte ones.
    EXPECT_EQ(nodes[0]->input_report_length, 16u);
    EXPECT_EQ(nodes[0]->interface_number, 1);
    EXPECT_EQ(nodes[1]->output_report_length, 2048u);
    EXPECT_EQ(nodes[1]->interface_number, 2);
    ASSERT_NE(nodes[1]->serial_number, nullptr);
    EXPECT_EQ(std::wstring(nodes[1]->serial_number), L"SER20");
    EXPECT_NE(nodes[1]->dev_inst, 0u);

    DeviceList keypad(hid_enumerate(kVendor, 0xE002));
    ASSERT_EQ(nodesOf(keypad).size(), 1u);
    // The plain dongle shows a single HID interface and gets -1, not 0, as its number. The path is
    // printed on failure to show what the number was derived from.
    EXPECT_EQ(keypad->interface_number, -1) << keypad->path;

    EXPECT_EQ(DeviceList(hid_enumerate(kVendor, 0)).get(), nullptr)
        << "both ids must match unless both are 0";
    // Two interfaces of the VX20 dongle and one of the plain dongle make three.
    EXPECT_EQ(nodesOf(DeviceList(hid_enumerate(0, 0))).size(), 3u);
}

TEST_F(HidWinTest, WritesReachTheDongleAndReportsComeBackWithAndWithoutReportId) {
    auto& dongle = machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE012, 16, 16));
    ASSERT_NE(keypad, nullptr);

    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(dongle.keypad.waitFor(0), report);

    // The dongle must see the host connected before it sends, since the report goes out only to
    // hosts that are there.
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    unsigned char buffer[64] = {};
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0xE8, 0x8E, 1, 0, 0x04});
    // Five bytes were sent but 16 are read: a read gives the full report length of the interface.
    // The first byte is 0xE8, not 0, so it counts as part of the data and stays.
    ASSERT_EQ(hid_read_timeout(keypad.get(), buffer, sizeof buffer, 5000), 16);
    EXPECT_EQ(buffer[0], 0xE8);
    EXPECT_EQ(buffer[4], 0x04);

    // A report without report ids starts with 0, which the layer drops.
    dongle.standIn->sendKeypadReport(std::vector<uint8_t>{0x00, 0xE8, 0x8E, 1});
    // Dropping the leading 0 leaves 15 of 16 bytes and moves the rest down by one: 0xE8 goes from
    // index 1 to 0, and the 1 from index 3 to 2.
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
    // A timeout is reported as 0, not as the -1 of a failure. The second call, with timeout 0,
    // merely polls and must not fail because a read is already outstanding.
    EXPECT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 50), 0);
    EXPECT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 0), 0);

    std::vector<uint8_t> frame(2048, 0x11);
    // A first byte other than 0 keeps the layer from dropping it as an empty report id; otherwise
    // the read below would return 2047 and the frames would differ.
    frame[0] = 0x01;
    ASSERT_EQ(dongle.standIn->sendWifiReport(frame), 1);
    ASSERT_EQ(hid_read_timeout(wifi.get(), buffer.data(), buffer.size(), 5000), 2048);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), frame);
}

// The HID class driver keeps 32 input reports per handle and drops the oldest: a reader that
// falls behind gets the newest 32, oldest first, and nothing more.
TEST_F(HidWinTest, StalledReaderGetsTheNewest32ReportsOldestFirst) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE013, 16, 16));
    ASSERT_NE(keypad, nullptr);
    ASSERT_NO_FATAL_FAILURE(sendWhileNobodyReads(dongle, 40));
    // 40 reports into a ring of 32 push out markers 0 to 7, so reading begins at 8. The timeout of
    // 0 demands that each report is already there.
    for (uint8_t expected = 8; expected < 40; ++expected) {
        unsigned char report[16] = {};
        ASSERT_EQ(hid_read_timeout(keypad.get(), report, sizeof report, 0), 16);
        EXPECT_EQ(report[4], expected);
    }
    unsigned char report[16];
    // The 33rd read finds nothing and returns 0, so no report was delivered twice or kept beyond
    // the limit.
    EXPECT_EQ(hid_read_timeout(keypad.get(), report, sizeof report, 0), 0);
}

// firstKept is sent minus the ring size, or 0 when everything fits. Keep the two in step when
// adding a case. sent is one byte, so a case can send 255 reports at most.
struct InputBufferCase {
    const char* name;
    ULONG buffers;  // 0: left at the driver's default
    uint8_t sent;
    uint8_t firstKept;  // marker of the oldest report that survives
};

class InputBufferTest : public HidWinTest, public ::testing::WithParamInterface<InputBufferCase> {};

// On the handle itself: HidD_SetNumInputBuffers sizes the ring, and a read with a report
// waiting completes at once, without going pending.
TEST_P(InputBufferTest, ReadsGetTheNewestReportsTheRingHolds) {
    const InputBufferCase& c = GetParam();
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    if (c.buffers != 0) {
        // The size is set before the first report is sent, so that the whole run passes through a
        // ring of the size under test.
        ASSERT_TRUE(HidD_SetNumInputBuffers(handle, c.buffers));
    }
    ASSERT_NO_FATAL_FAILURE(sendWhileNobodyReads(dongle, c.sent));
    ASSERT_NO_FATAL_FAILURE(expectRingHolds(handle, c.firstKept, c.sent));
    CloseHandle(handle);
}

// The kept markers follow from the sizes: 40 - 32 = 8 for the default, 5 - 2 = 3, 20 - 8 = 12, and
// 0 for the last case because 100 reports fit into 512.
INSTANTIATE_TEST_SUITE_P(Sizes, InputBufferTest,
                         ::testing::Values(InputBufferCase{"Default", 0, 40, 8},
                                           InputBufferCase{"Smallest", 2, 5, 3},
                                           InputBufferCase{"Eight", 8, 20, 12},
                                           InputBufferCase{"LargestKeepsAll", 512, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReaderReturnCase {
    const char* name;
    // False starts reading while reports may still be on the connection; true lets the host take
    // all of them first. Both cases must end in the same ring.
    bool waitsUntilTheHostTookAll;
};

class ReaderReturnTest : public HidWinTest,
                         public ::testing::WithParamInterface<ReaderReturnCase> {};

// A reader that has waited leaves the connection to readers for a moment before the handle's
// own I/O thread takes it back. Reports that come meanwhile end in the ring all the same: a
// reader that comes back at once gets just what a reader that stays away gets, and the host
// takes everything off the connection even when no reader comes.
TEST_P(ReaderReturnTest, ReportsThatCameAfterAWaitReachTheRingAsTheyCame) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    dongle.standIn->keypad()->setPaced(false);
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    unsigned char report[16];
    ASSERT_FALSE(ReadFile(handle, report, sizeof report, nullptr, &overlapped));
    // Even this wait of 0 ms makes the test a reader that has waited, which is the state the
    // reports below have to arrive in.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The read has to be gone before the reports are sent, or it would take one of them itself and
    // the ring check would no longer cover all 40.
    ASSERT_TRUE(CancelIoEx(handle, &overlapped));
    DWORD ignored = 0;
    // Blocks until the cancel has taken effect. FALSE with ERROR_OPERATION_ABORTED shows that the
    // read ended without a report.
    EXPECT_FALSE(GetOverlappedResult(handle, &overlapped, &ignored, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));

    for (uint8_t marker = 0; marker < 40; ++marker) {
        ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, marker)), 1);
    }
    if (GetParam().waitsUntilTheHostTookAll) {
        ASSERT_TRUE(dongle.standIn->keypad()->waitUntilHostsTookAll(std::chrono::seconds(10)));
    }
    // The very first read must give marker 8, even right after the last send: 0 would mean that
    // the reader overtook the reports still to come.
    ASSERT_NO_FATAL_FAILURE(expectRingHolds(handle, 8, 40));
    CloseHandle(event);
    CloseHandle(handle);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderReturnTest,
                         ::testing::Values(ReaderReturnCase{"ComesBackAtOnce", false},
                                           ReaderReturnCase{"StaysAway", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitingReaderCase {
    const char* name;
    ReadWait wait;
};

class WaitingReaderTest : public HidWinTest,
                          public ::testing::WithParamInterface<WaitingReaderCase> {};

// However a reader waits, a report sent while it waits completes its read.
TEST_P(WaitingReaderTest, GetsTheReportSentWhileItWaits) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    // The thread may reach its ReadFile before or after the send below. The result is the same, as
    // a report that comes first waits in the ring.
    auto reader =
        std::async(std::launch::async, [&] { return readMarker(handle, GetParam().wait); });
    ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, 7)), 1);
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The reader's buffer starts zeroed and a failure gives -1, so 7 can only come from the report
    // that was sent.
    EXPECT_EQ(reader.get(), 7);
    CloseHandle(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitingReaderTest,
    ::testing::Values(WaitingReaderCase{"OnTheEvent", ReadWait::OnTheEvent},
                      WaitingReaderCase{"InGetOverlappedResult", ReadWait::InGetOverlappedResult},
                      WaitingReaderCase{"InASynchronousRead", ReadWait::InASynchronousRead}),
    [](const auto& info) { return std::string(info.param.name); });

// Two threads wait for their own reads of one handle: the reports complete the reads in the
// order they were made, whichever thread watches the connection.
TEST_F(HidWinTest, TwoWaitingReadersGetTheReportsInTheOrderOfTheirReads) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    // Each read needs its own event, OVERLAPPED and buffer, all of which must stay in place while
    // it is pending, so do not copy or move a Read once it has been issued. The struct has no
    // destructor; its event is closed by hand at the end of the test.
    struct Read {
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        OVERLAPPED overlapped{};
        unsigned char report[16] = {};
    };
    Read first, second;
    // Both reads are issued from this one thread, which fixes their order. The order in which the
    // two waiting threads start is left open and must not matter.
    for (Read* read : {&first, &second}) {
        read->overlapped.hEvent = read->event;
        ASSERT_FALSE(ReadFile(handle, read->report, 16, nullptr, &read->overlapped));
    }
    auto waitFor = [](Read& read) {
        return std::async(std::launch::async,
                          [&read] { return WaitForSingleObject(read.event, INFINITE); });
    };
    // The futures are kept in variables because the destructor of a future from std::async blocks
    // until its thread is done. A discarded one would wait here for a report that has not been
    // sent yet.
    auto firstWait = waitFor(first);
    auto secondWait = waitFor(second);
    ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, 1)), 1);
    ASSERT_EQ(dongle.standIn->sendKeypadReport(keypadReport(0xE8, 2)), 1);
    for (auto* wait : {&firstWait, &secondWait}) {
        ASSERT_EQ(wait->wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(wait->get(), WAIT_OBJECT_0);
    }
    EXPECT_EQ(first.report[4], 1);
    EXPECT_EQ(second.report[4], 2);
    CloseHandle(first.event);
    CloseHandle(second.event);
    CloseHandle(handle);
}

struct WaitEndCase {
    const char* name;
    ReadWait wait;
    // The event is set by hand only in a case that waits on the event; the cases that cancel cover
    // both ways of waiting.
    bool cancels;  // else another thread sets the read's event
};

class WaitEndTest : public HidWinTest, public ::testing::WithParamInterface<WaitEndCase> {};

// A thread that waits for a read while no report comes is woken by what another thread does to
// the read or its event.
TEST_P(WaitEndTest, AnotherThreadEndsTheWaitOfAReaderThatGetsNoReport) {
    const WaitEndCase& c = GetParam();
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    unsigned char report[16];
    ASSERT_FALSE(ReadFile(handle, report, sizeof report, nullptr, &overlapped));
    auto waiter = std::async(std::launch::async, [&]() -> DWORD {
        if (c.wait == ReadWait::OnTheEvent) {
            return WaitForSingleObject(event, 20000);  // a wait nothing ends fails, not hangs
        }
        DWORD ignored = 0;
        // The error is fetched inside the lambda because the last error is kept per thread; the
        // test's own thread would not see it.
        return GetOverlappedResult(handle, &overlapped, &ignored, TRUE) ? ERROR_SUCCESS
                                                                        : GetLastError();
    });
    if (c.cancels) {
        // The cancel may come before the waiter has begun to wait. The outcome holds anyway: the
        // event is manual-reset and stays set, and a finished read keeps its result.
        ASSERT_TRUE(CancelIoEx(handle, &overlapped));
    } else {
        ASSERT_TRUE(SetEvent(event));
    }
    // 30 seconds is longer than the 20 the event wait allows itself, so a wake-up that never comes
    // shows as a wrong result below instead of running out here.
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Cancelling a read completes it and so sets its event. The event waiter therefore sees
    // WAIT_OBJECT_0 in both of its cases; the abort shows only through GetOverlappedResult.
    EXPECT_EQ(waiter.get(), c.wait == ReadWait::OnTheEvent
                                ? static_cast<DWORD>(WAIT_OBJECT_0)
                                : static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    // Setting the event did not end the read, which is still pending in that case and must be
    // cancelled and collected before its buffer and OVERLAPPED go out of scope. After a cancelled
    // case there is nothing left to cancel, so the result is ignored.
    CancelIoEx(handle, &overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
    CloseHandle(event);
    CloseHandle(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WaitEndTest,
    ::testing::Values(WaitEndCase{"EventSetWhileWaitingOnIt", ReadWait::OnTheEvent, false},
                      WaitEndCase{"CancelWhileWaitingOnTheEvent", ReadWait::OnTheEvent, true},
                      WaitEndCase{"CancelWhileInGetOverlappedResult",
                                  ReadWait::InGetOverlappedResult, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidWinTest, InputBufferSizesOutsideTwoTo512AreRefused) {
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    HANDLE handle = openVx20Keypad();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // 0 and 1 lie below the range and 513 just above it. The limits themselves, 2 and 512, are
    // accepted in the InputBufferTest cases.
    for (ULONG refused : {0u, 1u, 513u}) {
        EXPECT_FALSE(HidD_SetNumInputBuffers(handle, refused)) << refused;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    CloseHandle(handle);
}

// The cancelled read completes only after CancelIoEx returned, as Windows may complete it:
// hid_close waits for that completion before it frees the read's buffer and OVERLAPPED, which
// AddressSanitizer would otherwise catch being written after the free.
TEST_F(HidWinTest, CloseWithAReadPendingWaitsForTheCancelledReadToComplete) {
    machine_.add(km::Shape::KestroLaVx10, {.drive = "E:"});
    for (int round = 0; round < 3; ++round) {
        // A raw pointer instead of a Device, since the moment of closing is what the test is
        // about. Each further round also shows that the interface opens again after such a close.
        hid_device* wifi = hid_openForReportSize(kVendor, 0xE004, 2048, 2048);
        ASSERT_NE(wifi, nullptr);
        std::vector<unsigned char> buffer(2048);
        // The 0 is the precondition of the test: the read timed out and was left pending for
        // hid_close to deal with.
        ASSERT_EQ(hid_read_timeout(wifi, buffer.data(), buffer.size(), 10), 0);
        hid_close(wifi);
    }
}

struct HubCase {
    const char* name;
    km::Shape shape;
    unsigned short productId;
    unsigned int reportLength;
    // Has to match the shape: the VX10 cases use 3 and the others 2. With 2 on a VX10 dongle the
    // search finds nothing, as the failure test below checks.
    int hidDepth;
};

class HubSearchTest : public HidWinTest, public ::testing::WithParamInterface<HubCase> {};

// Two dongles of one kind: the volume's own HID interface is the one opened.
TEST_P(HubSearchTest, VolumeLeadsToTheHidInterfaceOfItsOwnDongle) {
    const HubCase& c = GetParam();
    machine_.add(c.shape, {.drive = "E:"});
    // Only the second dongle is kept for checking. The search names drive F:, so code that simply
    // took the first match would write to the dongle on E: and this one would receive nothing.
    auto& second = machine_.add(c.shape, {.drive = "F:"});

    Device device(hid_openForReportSizeAndHubForWin(kVendor, c.productId, c.reportLength,
                                                    c.reportLength, "F:\\Kestro\\tarpex.exe",
                                                    c.hidDepth, 2));
    ASSERT_NE(device, nullptr);
    std::vector<uint8_t> report(c.reportLength, 0);
    report[0] = 0x8E;
    ASSERT_EQ(hid_write(device.get(), report.data(), report.size()),
              static_cast<int>(c.reportLength));
    // The report length decides which interface was opened: 16 is the keypad, and the other length
    // in the cases, 2048, is the wifi interface.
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
    // The same shape and sizes open with depth 3 in the vx10_wifi case, so the depth of 2 is the
    // reason for the failure here.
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
    // The volume path is formed from the first character of the argument: "Q:\" gives Q:,
    // "relative" gives r: and the share path gives a backslash and a colon. The text is compared
    // exactly, so changing the message breaks this test.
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
    // This dongle is added without a drive, so there is no volume to start from; the path of its
    // wifi interface serves as the starting point instead.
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

    // Opens the wifi interface a second time while the first handle is still open, so these opens
    // must share the device. The same path with sizes of 16 is refused, as the report lengths must
    // fit the interface too.
    Device samePath(
        hid_openForReportSizeAndDevicePathForWin(kVendor, 0xE015, 2048, 2048, wifiPath));
    EXPECT_NE(samePath, nullptr);
    EXPECT_EQ(hid_openForReportSizeAndDevicePathForWin(kVendor, 0xE015, 16, 16, wifiPath), nullptr);
    std::free(wifiPath);
}

TEST_F(HidWinTest, SerialNumbersComeThroughTheHubTree) {
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "FIRST20"});
    machine_.add(km::Shape::KestroEmeaVx20, {.drive = "F:", .serial = "SECOND20"});
    // Has another product id and must not turn up in the list of serials below.
    machine_.add(km::Shape::KestroEmeaVx10, {.drive = "G:", .serial = "gen one"});

    hid_path_serial_info* found =
        hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(kVendor, 0xE013, 2048, 2048, 2);
    std::vector<std::string> serials;
    while (found != nullptr) {
        serials.emplace_back(found->serialNumber != nullptr ? found->serialNumber : "(none)");
        // The next pointer is read before the node is freed. Each node owns its path and serial
        // strings, so all three are released one by one.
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
    // Both dongles match, which makes the search by serial number below meaningful: BBB was added
    // second, so a search that ignored the serial would open AAA.
    EXPECT_EQ(hid_searchDeviceForReportSize(kVendor, 0xE012, 16, 16), 2);

    Device keypad(hid_openForReportSizeAndSerialNumber(kVendor, 0xE012, 16, 16, L"BBB"));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(wanted.keypad.waitFor(0), report);
    // An unknown serial gives null and does not fall back to another dongle of the same kind.
    EXPECT_EQ(hid_openForReportSizeAndSerialNumber(kVendor, 0xE012, 16, 16, L"CCC"), nullptr);

    wchar_t* serial = nullptr;
    // With no serial asked for, the first match is opened, and its serial shows that it is the
    // dongle added first.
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
        // A timeout of -1 waits without limit. No report is sent in this test, so the unplug has
        // to be what ends the read.
        return hid_read_timeout(keypad.get(), buffer, sizeof buffer, -1);
    });
    ASSERT_TRUE(dongle.standIn->keypad()->waitForHosts(1, std::chrono::seconds(5)));
    dongle.standIn->unplug();
    ASSERT_EQ(blockedRead.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // -1 and not 0: a lost device must be told apart from a read that merely timed out. Collecting
    // the result first also means that the other thread is done with the device before hid_error
    // looks at it.
    EXPECT_EQ(blockedRead.get(), -1);
    ASSERT_NE(hid_error(keypad.get()), nullptr);
    EXPECT_EQ(std::wstring(hid_error(keypad.get())), L"The device is not connected.");

    const auto report = keypadReport(0x8E);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
}

// A device that restarts leaves the machine: while it is away its interface cannot be opened,
// and once it is back (served again) it opens and answers.
TEST_F(HidWinTest, InterfaceOfADeviceAwayForARestartCannotBeOpened) {
    auto& dongle = machine_.add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
    char* path = nullptr;
    hid_close(hid_openForReportSizeGetDevicePathForWin(kVendor, 0xE013, 16, 16, &path));
    ASSERT_NE(path, nullptr);
    const std::string interfacePath = path;
    std::free(path);
    // Opens the remembered path directly, without a search. Both ways must fail while the device
    // is away: this one by its path and hid_openForReportSize by its ids.
    auto open = [&] {
        return CreateFileA(interfacePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    };

    km::Machine description = machine_.machine().builder().machine();
    // What was removed is kept, so that the very same device can be put back later. Each change to
    // the description is followed by save().
    const auto departed = description.removeDeviceOf(dongle.device.hidIds.front());
    ASSERT_TRUE(departed.has_value());
    description.save();
    // Clears the value left by earlier calls, so the error checked below must come from this open.
    SetLastError(0);
    EXPECT_EQ(open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(hid_openForReportSize(kVendor, 0xE013, 16, 16), nullptr);

    description.restore(*departed);
    description.save();
    Device keypad(hid_openForReportSize(kVendor, 0xE013, 16, 16));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    EXPECT_EQ(dongle.keypad.waitFor(0), report);
}

TEST_F(HidWinTest, WritesAreRefusedAfterShutdown) {
    auto& dongle = machine_.add(km::Shape::KestroWwVx20, {.drive = "E:"});
    Device keypad(hid_openForReportSize(kVendor, 0xE012, 16, 16));
    ASSERT_NE(keypad, nullptr);
    const auto report = keypadReport(0x8E);
    // A write that succeeds first proves that the refusal after hid_waitDestroy is due to the
    // shutdown and not to a bad handle.
    ASSERT_EQ(hid_write(keypad.get(), report.data(), report.size()), 16);
    ASSERT_EQ(hid_waitDestroy(), 0);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
    dongle.keypad.waitFor(0);
    // Whatever the handle sent comes before its close: once the dongle has seen the close, it
    // has seen every report.
    keypad.reset();
    ASSERT_TRUE(dongle.standIn->keypad()->waitUntilHostsLeft(std::chrono::seconds(10)));
    // Two writes were tried and one report arrived, so the refused write sent nothing.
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
    // Silence is a timeout and gives 0. The write below does fail, since nothing is there to take
    // the report.
    EXPECT_EQ(hid_read_timeout(keypad.get(), buffer, sizeof buffer, 20), 0);
    const auto report = keypadReport(0x8E);
    EXPECT_EQ(hid_write(keypad.get(), report.data(), report.size()), -1);
}

}  // namespace
