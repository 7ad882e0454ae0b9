// The shutdown switch of the macOS back end. It holds for the rest of the process, so this
// program has a test of its own.
#include <csignal>
#include <future>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dongle_fixture.h"
#include "hid/hid.h"
#include "kestro_macos/inspection.h"

namespace km = kestro::machine;

namespace {

constexpr auto kEventTimeout = std::chrono::seconds(10);

void throwShutdownSwitch(int) {
    hid_waitDestroy();
}

struct OutputStall {
    OutputStall() { kestro_IOHIDSetOutputStalled(1); }
    ~OutputStall() { kestro_IOHIDSetOutputStalled(0); }
};

// A write stuck in a device holds the write lock; after hid_waitDestroy, thrown from a signal
// handler, every other write fails at once instead of waiting for it.
TEST(HidMacShutdownTest, WritesAreRefusedAfterTheSwitchEvenWhileTheWriteLockIsHeld) {
    kestro::test::DongleMachine machine;
    auto& dongle = machine.add(km::Shape::KestroEmeaVx20);
    hid_device* keypad = hid_openForReportSize(0x05DD, 0xE013, 16, 16);
    hid_device* wifi = hid_openForReportSize(0x05DD, 0xE013, 2048, 2048);
    ASSERT_NE(keypad, nullptr);
    ASSERT_NE(wifi, nullptr);
    std::vector<uint8_t> report(16, 0);
    report[0] = 0x8E;
    std::vector<uint8_t> frame(2048, 0);
    ASSERT_EQ(hid_write(keypad, report.data(), report.size()), 16);
    ASSERT_EQ(dongle.keypad.waitFor(0), report);

    std::future<int> stuck;
    std::future<int> waiting;
    {
        OutputStall stall;
        stuck = std::async(std::launch::async,
                           [&] { return hid_write(wifi, frame.data(), frame.size()); });
        ASSERT_TRUE(kestro_IOHIDWaitForStalledOutputReports(1, 10000));
        waiting = std::async(std::launch::async,
                             [&] { return hid_write(keypad, report.data(), report.size()); });

        struct sigaction action {};
        action.sa_handler = throwShutdownSwitch;
        ASSERT_EQ(sigaction(SIGUSR1, &action, nullptr), 0);
        ASSERT_EQ(raise(SIGUSR1), 0);

        ASSERT_EQ(waiting.wait_for(kEventTimeout), std::future_status::ready);
        EXPECT_EQ(waiting.get(), -1);
        EXPECT_EQ(hid_write(keypad, report.data(), report.size()), -1);
    }
    ASSERT_EQ(stuck.wait_for(kEventTimeout), std::future_status::ready);
    stuck.get();
    // A report the handle sent would come before its close: once the dongle has seen the close,
    // it has seen every report.
    hid_close(keypad);
    hid_close(wifi);
    ASSERT_TRUE(dongle.standIn->keypad()->waitUntilHostsLeft(kEventTimeout));
    EXPECT_EQ(dongle.keypad.count(), 1u);
}

}  // namespace
