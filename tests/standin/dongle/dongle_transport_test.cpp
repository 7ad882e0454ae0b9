/*
 * Runs a dongle on a temporary machine and talks to it through the sockets that a host would open,
 * checking reports in both directions. Bytes written by a HostConnection come out of the dongle's
 * output callbacks, which put them in a ReportLog where the test thread waits for them. Reports
 * sent by the dongle are read back from the host connections. The machine description has to be
 * saved before a dongle is built on it, because the socket paths are taken from that description.
 */
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "host_side.h"
#include "kestro/dongle/dongle.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;
using kestro::test::HostConnection;

namespace {

// Collects output reports handed to the dongle, with a bounded wait for the next one.
class ReportLog {
  public:
    // Copies the bytes, since a span does not own them and the log outlives the callback.
    void add(std::span<const uint8_t> report) {
        std::lock_guard lock(mutex_);
        reports_.emplace_back(report.begin(), report.end());
        arrived_.notify_all();
    }
    // Returns the report at a zero-based position without removing it, so later positions keep
    // counting from the first report of the test. After 5 seconds without it the result is an
    // empty vector, which makes the caller's comparison fail instead of hanging.
    std::vector<uint8_t> waitFor(size_t index) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return reports_.size() > index; });
        return reports_.size() > index ? reports_[index] : std::vector<uint8_t>{};
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::vector<uint8_t>> reports_;
};

class DongleTransportTest : public ::testing::Test {
  protected:
    DongleTransportTest() {
        // The device must be added before save(), or the saved description would not contain it.
        machine_.builder().add(km::Shape::KestroEmeaVx20, {.drive = "E:"});
        description_ = std::make_unique<km::Machine>(machine_.builder().save());
        device_ = machine_.builder().plugged().front();
    }

    // On this shape index 0 is the keypad and index 1 the Wi-Fi interface. An index the device
    // does not have throws from at().
    std::filesystem::path socketOf(size_t hid) const {
        return description_->hidSocketPath(device_.hidIds.at(hid));
    }

    kestro::test::TemporaryMachine machine_;
    std::unique_ptr<km::Machine> description_;
    km::PlugResult device_;
    // The dongles are locals of the test bodies, so they are destroyed before these logs, which
    // their callbacks write to.
    ReportLog keypadReports_;
    ReportLog wifiReports_;
};

TEST_F(DongleTransportTest, OutputReportsReachTheInterfaceTheyWereWrittenTo) {
    kestro::dongle::Dongle dongle(*description_, device_,
                                  {.keypadOutput = [&](auto r) { keypadReports_.add(r); },
                                   .wifiOutput = [&](auto r) { wifiReports_.add(r); }});
    HostConnection keypad(socketOf(0));
    HostConnection wifi(socketOf(1));
    ASSERT_TRUE(keypad.connected() && wifi.connected());

    std::vector<uint8_t> led(16, 0);
    led[0] = 0x8E;
    led[1] = 0xE8;
    ASSERT_TRUE(keypad.write(led));
    std::vector<uint8_t> frame(2048, 0x5A);
    ASSERT_TRUE(wifi.write(frame));

    EXPECT_EQ(keypadReports_.waitFor(0), led);
    EXPECT_EQ(wifiReports_.waitFor(0), frame);
}

TEST_F(DongleTransportTest, InputReportsArePaddedToTheReportLengthForEveryOpenHost) {
    kestro::dongle::Dongle dongle(*description_, device_, {});
    HostConnection first(socketOf(0));
    HostConnection second(socketOf(0));
    // Connecting alone does not show that the dongle has taken the host on. Without this wait the
    // report could go out to fewer than the two hosts counted below.
    ASSERT_TRUE(dongle.keypad()->waitForHosts(2, std::chrono::seconds(5)));
    ASSERT_EQ(dongle.sendKeypadReport(std::vector<uint8_t>{0xE8, 0x8E, 1, 0, 0x04}), 2);
    for (HostConnection* host : {&first, &second}) {
        std::optional<std::vector<uint8_t>> report = host->read();
        ASSERT_TRUE(report);
        ASSERT_EQ(report->size(), 16u);
        // Five bytes were sent and sixteen arrive: byte 4 is the last one given, and bytes 5 to 15
        // are padding.
        EXPECT_EQ((*report)[4], 0x04);
        EXPECT_EQ((*report)[15], 0);
    }
}

TEST_F(DongleTransportTest, UnplugEndsHostConnectionsAndPlugServesAgain) {
    kestro::dongle::Dongle dongle(*description_, device_,
                                  {.wifiOutput = [&](auto r) { wifiReports_.add(r); }});
    HostConnection before(socketOf(1));
    ASSERT_TRUE(before.connected());
    ASSERT_TRUE(before.write(std::vector<uint8_t>(2048, 1)));
    // Waiting here makes sure the first report is logged before the unplug, so that position 1
    // below can only be the one written after plugging in again.
    ASSERT_FALSE(wifiReports_.waitFor(0).empty());

    dongle.unplug();
    // An empty vector means the connection ended. A read that merely ran out of time would give no
    // value at all, and this comparison would fail.
    EXPECT_EQ(before.read(), std::vector<uint8_t>{})
        << "a read on an unplugged interface must fail";
    EXPECT_FALSE(HostConnection(socketOf(1)).connected());

    dongle.plug();
    HostConnection after(socketOf(1));
    ASSERT_TRUE(after.connected());
    ASSERT_TRUE(after.write(std::vector<uint8_t>(2048, 2)));
    EXPECT_EQ(wifiReports_.waitFor(1), std::vector<uint8_t>(2048, 2));
}

TEST(DongleTest, PlainDongleHasOnlyAKeypad) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(km::Shape::Kestro, {.drive = "E:"});
    const km::Machine& description = machine.builder().save();
    kestro::dongle::Dongle dongle(description, machine.builder().plugged().front(), {});
    EXPECT_TRUE(dongle.hasKeypad());
    EXPECT_FALSE(dongle.hasWifi());
    // Sending to an interface the device lacks is allowed and reports zero hosts reached.
    EXPECT_EQ(dongle.sendWifiReport(std::vector<uint8_t>(2048, 0)), 0);
}

}  // namespace
