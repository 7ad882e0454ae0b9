// The unplug storm: a dongle plugged, its keypad and Wi-Fi interfaces opened, read and written
// while the dongle sends well-formed and hostile reports, then pulled out, over and over. The
// pulls alternate between the transport alone (the device stays on the machine) and the whole
// device, and between closing after the readers saw the end and closing at once, while the
// removal is still on its way. Every cycle must end its reads, writes and closes within bounded
// waits; the sanitizer presets add that nothing is touched after it is freed and nothing leaks.
//
// KESTRO_STORM_CYCLES sets the number of cycles (100 by default; the soak target runs 1000).
// The counts are printed at the end.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hid/hid.h"
#include "hid_application_loop.h"
#include "kestro/dongle/dongle.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

constexpr unsigned short kVx20 = 0xE013;
constexpr unsigned int kKeypadLength = km::kKeypadReportLength;
constexpr unsigned int kWifiLength = km::kWifiReportLength;
constexpr auto kBound = std::chrono::seconds(20);
constexpr int kReportsPerCycle = 12;
constexpr int kReadPollMs = 20;
constexpr const wchar_t* kSerial = L"STORM001";

struct StormCounts {
    long cycles = 0;
    long transportPulls = 0;
    long devicePulls = 0;
    long closedAtOnce = 0;
    long reportsSent = 0;
    long hostileReportsSent = 0;
    long reportsRead = 0;
    long reportsWritten = 0;
    long failures = 0;
    long hangs = 0;
};

int stormCycles() {
    const char* text = std::getenv("KESTRO_STORM_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 100;
}

// Reads until the device reports its end or `stop` is set; the number of reports read.
long readUntilEnd(hid_device* device, size_t length, const std::atomic<bool>& stop) {
    std::vector<unsigned char> report(length);
    long read = 0;
    while (!stop) {
        const int got = hid_read_timeout(device, report.data(), report.size(), kReadPollMs);
        if (got < 0) {
            break;
        }
        read += got > 0 ? 1 : 0;
    }
    return read;
}

// Writes reports to both interfaces until both refuse or `stop` is set; the number written.
long writeUntilRefused(hid_device* keypad, hid_device* wifi, const std::atomic<bool>& stop) {
    std::vector<unsigned char> keypadReport(kKeypadLength, 0);
    keypadReport[0] = 0x8E;
    std::vector<unsigned char> frame(kWifiLength, 0);
    long written = 0;
    while (!stop) {
        const int toKeypad = hid_write(keypad, keypadReport.data(), keypadReport.size());
        const int toWifi = hid_write(wifi, frame.data(), frame.size());
        written += (toKeypad > 0 ? 1 : 0) + (toWifi > 0 ? 1 : 0);
        if (toKeypad < 0 && toWifi < 0) {
            break;
        }
        std::this_thread::yield();
    }
    return written;
}

class UnplugStorm {
  public:
    explicit UnplugStorm(unsigned seed) : random_(seed) { machine_.builder().save(); }

    void cycle(int index) {
        const bool wholeDevice = index % 2 == 1;
        const bool closeAtOnce = index % 4 >= 2;
        plug();
        hid_device* keypad = hid_openForReportSizeAndSerialNumber(
            km::kKestroVendorId, kVx20, kKeypadLength, kKeypadLength, kSerial);
        hid_device* wifi = hid_openForReportSizeAndSerialNumber(km::kKestroVendorId, kVx20,
                                                                kWifiLength, kWifiLength, kSerial);
        if (keypad == nullptr || wifi == nullptr) {
            ++counts_.failures;
            ADD_FAILURE() << "cycle " << index << ": the dongle's interfaces did not open";
            hid_close(keypad);
            hid_close(wifi);
            pull(wholeDevice);
            return;
        }
        std::atomic<bool> stopReading{false};
        std::atomic<bool> stopWriting{false};
        auto keypadReads = std::async(
            std::launch::async, [&] { return readUntilEnd(keypad, kKeypadLength, stopReading); });
        auto wifiReads = std::async(std::launch::async,
                                    [&] { return readUntilEnd(wifi, kWifiLength, stopReading); });
        auto writes = std::async(std::launch::async,
                                 [&] { return writeUntilRefused(keypad, wifi, stopWriting); });
        sendReports();

        if (closeAtOnce) {
            // The readers and the writer stop first; the close then races the removal.
            stopReading = true;
            stopWriting = true;
        }
        pull(wholeDevice);
        const bool ended = collect(keypadReads) && collect(wifiReads) && collect(writes, false);
        if (!ended) {
            ++counts_.hangs;
            ADD_FAILURE() << "cycle " << index << ": a read or write did not end";
            // The threads still use the devices: closing them would free what they use.
            std::fflush(nullptr);
            std::_Exit(1);
        }
        auto closed = std::async(std::launch::async, [&] {
            hid_close(keypad);
            hid_close(wifi);
        });
        if (closed.wait_for(kBound) != std::future_status::ready) {
            ++counts_.hangs;
            ADD_FAILURE() << "cycle " << index << ": a close did not return";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        ++counts_.cycles;
        ++(wholeDevice ? counts_.devicePulls : counts_.transportPulls);
        counts_.closedAtOnce += closeAtOnce ? 1 : 0;
    }

    // Pulls the dongle out for good at the end.
    void finish() {
        if (dongle_) {
            pull(true);
        }
    }

    const StormCounts& counts() const { return counts_; }

  private:
    // Serves a fresh device after a whole-device pull, else plugs the transport in again.
    void plug() {
        if (dongle_) {
            dongle_->plug();
            return;
        }
        km::Machine description = km::Machine::load(machine_.root());
        device_ = km::plug(description, km::Shape::KestroEmeaVx20, {.serial = "STORM001"});
        // Served before the machine lists it, so no search finds it unserved.
        dongle_ = std::make_unique<kestro::dongle::Dongle>(
            description, device_,
            kestro::dongle::DongleHandlers{.keypadOutput = [](auto) {}, .wifiOutput = [](auto) {}});
        description.save();
    }

    void pull(bool wholeDevice) {
        if (!wholeDevice) {
            dongle_->unplug();
            return;
        }
        km::Machine description = km::Machine::load(machine_.root());
        description.removePlugged(device_.plugId);
        description.save();
        dongle_->unplug();
        dongle_.reset();
    }

    // Reports of the right shape, and hostile ones: random bytes of random lengths, from none
    // to twice a Wi-Fi frame.
    void sendReports() {
        std::uniform_int_distribution<size_t> length(0, 2 * kWifiLength);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < kReportsPerCycle; ++i) {
            std::vector<uint8_t> report;
            const bool hostile = i % 3 == 2;
            if (hostile) {
                report.resize(length(random_));
                for (uint8_t& value : report) {
                    value = static_cast<uint8_t>(byte(random_));
                }
            } else {
                report.assign(i % 2 == 0 ? kKeypadLength : kWifiLength, 0);
                report[0] = i % 2 == 0 ? 0xE8 : 0x00;
            }
            if (hostile || i % 2 == 0) {
                dongle_->sendKeypadReport(report);
            }
            if (hostile || i % 2 == 1) {
                dongle_->sendWifiReport(report);
            }
            ++counts_.reportsSent;
            counts_.hostileReportsSent += hostile ? 1 : 0;
        }
    }

    // Waits for a reader or the writer; false when it did not end within the bound.
    bool collect(std::future<long>& work, bool reads = true) {
        if (work.wait_for(kBound) != std::future_status::ready) {
            return false;
        }
        (reads ? counts_.reportsRead : counts_.reportsWritten) += work.get();
        return true;
    }

    kestro::test::TemporaryMachine machine_;
    km::PlugResult device_;
    std::unique_ptr<kestro::dongle::Dongle> dongle_;
    std::mt19937 random_;
    StormCounts counts_;
};

TEST(UnplugStorm, EveryCycleEndsItsReadsWritesAndCloses) {
    ASSERT_EQ(kestro::test::startHidOnApplicationLoop(), 0);
    const int cycles = stormCycles();
    UnplugStorm storm(20261217);
    for (int index = 0; index < cycles && !::testing::Test::HasFatalFailure(); ++index) {
        storm.cycle(index);
    }
    storm.finish();
    const StormCounts& counts = storm.counts();
    std::printf(
        "unplug storm: %ld of %d cycles (%ld transport pulls, %ld device pulls, %ld closed at "
        "once); %ld reports sent (%ld hostile), %ld read, %ld written; %ld failures, %ld hangs\n",
        counts.cycles, cycles, counts.transportPulls, counts.devicePulls, counts.closedAtOnce,
        counts.reportsSent, counts.hostileReportsSent, counts.reportsRead, counts.reportsWritten,
        counts.failures, counts.hangs);
    EXPECT_EQ(counts.cycles, cycles);
    EXPECT_EQ(counts.failures, 0);
    EXPECT_EQ(counts.hangs, 0);
}

}  // namespace
