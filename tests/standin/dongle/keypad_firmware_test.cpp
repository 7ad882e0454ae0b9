// The keypad of the dongle stand-in: LED commands decoded from the host's 16-byte reports, and
// button reports from timelines on the machine clock.
#include <string>

#include <gtest/gtest.h>

#include "firmware_fixture.h"

namespace kd = kestro::dongle;
namespace km = kestro::machine;
using kestro::test::HostConnection;
using namespace std::chrono_literals;

namespace {

// Pads with zeros to the full 16 bytes. The same helper builds the reports sent and those expected
// back, so comparisons cover the padding as well.
std::vector<uint8_t> report(std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> padded(bytes);
    padded.resize(16, 0);
    return padded;
}

class KeypadTest : public kestro::test::FirmwareFixture {
  protected:
    // The assertions here leave this helper alone, not the test that calls it, which is why the
    // tests wrap the call in ASSERT_NO_FATAL_FAILURE. connect can succeed before the other side
    // has accepted, hence the wait for one host before anything is sent or played.
    void startKeypad(km::Shape shape = km::Shape::KestroEmeaVx20) {
        start(shape);
        host_ = std::make_unique<HostConnection>(socketOf(0));
        ASSERT_TRUE(host_->connected());
        ASSERT_TRUE(firmware_->transport().keypad()->waitForHosts(1, 5s));
    }

    // Writes the reports and waits until the keypad has taken all of them.
    void send(const std::vector<std::vector<uint8_t>>& reports) {
        // Taken before the first write: a count read afterwards could already include some of
        // these reports, and the wait would then ask for more than will come.
        const size_t before = keypad().reportsSeen();
        for (const auto& r : reports) {
            ASSERT_TRUE(host_->write(r));
        }
        ASSERT_TRUE(keypad().waitForReports(before + reports.size(), 5s));
    }

    kd::KeypadFirmware& keypad() { return *firmware_->keypad(); }

    std::unique_ptr<HostConnection> host_;
};

struct LedCase {
    const char* name;
    std::vector<std::vector<uint8_t>> reports;
    std::array<kd::LedState, 4> leds;  // LEDs 0 to 3 afterwards
};

class LedCommandTest : public KeypadTest, public ::testing::WithParamInterface<LedCase> {};

// Sends the reports of the case in order and compares the final state, so a later report may build
// on an earlier one. The rejected count is checked first to tell a refused report from one applied
// wrongly.
TEST_P(LedCommandTest, SetsTheLedsOfTheMask) {
    ASSERT_NO_FATAL_FAILURE(startKeypad());
    send(GetParam().reports);
    EXPECT_EQ(keypad().rejectedReports(), 0u);
    for (size_t led = 0; led < 4; ++led) {
        const kd::LedState state = keypad().led(led);
        const kd::LedState& expected = GetParam().leds[led];
        EXPECT_EQ(state.mode, expected.mode) << "LED " << led;
        EXPECT_EQ(state.value, expected.value) << "LED " << led;
        EXPECT_EQ(state.period, expected.period) << "LED " << led;
    }
}

// A default LedState stands for a dark LED, both as the expected value for LEDs outside the mask
// and after a reset.
constexpr kd::LedState kOff{};

// After 8E E8 come the length, the command, the LED mask and the command's values; the length
// counts from the mask on. In "Flash", length 4 covers mask 0x06 (LEDs 1 and 2), value 50 and the
// period 0x01F4, which is 500. "Off" lights all LEDs and then clears mask 0x02, so LED 1 goes dark
// while its neighbours keep value 5.
INSTANTIATE_TEST_SUITE_P(
    Commands, LedCommandTest,
    ::testing::Values(
        LedCase{"On",
                {report({0x8E, 0xE8, 2, 1, 0x01, 99})},
                {kd::LedState{kd::LedMode::On, 99, 0}, kOff, kOff, kOff}},
        LedCase{"Off",
                {report({0x8E, 0xE8, 2, 1, 0xFF, 5}), report({0x8E, 0xE8, 1, 2, 0x02})},
                {kd::LedState{kd::LedMode::On, 5, 0}, kOff, kd::LedState{kd::LedMode::On, 5, 0},
                 kd::LedState{kd::LedMode::On, 5, 0}}},
        LedCase{"Flash",
                {report({0x8E, 0xE8, 4, 3, 0x06, 50, 0x01, 0xF4})},
                {kOff, kd::LedState{kd::LedMode::Flash, 50, 500},
                 kd::LedState{kd::LedMode::Flash, 50, 500}, kOff}},
        LedCase{"Gradient",
                {report({0x8E, 0xE8, 4, 4, 0x08, 10, 0x03, 0xE8})},
                {kOff, kOff, kOff, kd::LedState{kd::LedMode::Gradient, 10, 1000}}},
        // The update tool's progress and reset reports.
        LedCase{
            "Progress",
            {report({0x8E, 0xE8, 4, 3, 0xFF, 0, 0x03, 0xE8})},
            {kd::LedState{kd::LedMode::Flash, 0, 1000}, kd::LedState{kd::LedMode::Flash, 0, 1000},
             kd::LedState{kd::LedMode::Flash, 0, 1000}, kd::LedState{kd::LedMode::Flash, 0, 1000}}},
        LedCase{"Reset",
                {report({0x8E, 0xE8, 4, 3, 0xFF, 0, 0x03, 0xE8}), report({0x8E, 0xE8, 1, 2, 0xFF})},
                {kOff, kOff, kOff, kOff}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    std::vector<uint8_t> report;
};

class RejectedLedTest : public KeypadTest, public ::testing::WithParamInterface<RejectedCase> {};

// The report must be counted as seen, or send would time out, and also as rejected. Every LED is
// compared, since four of the five cases carry mask 0xFF and a wrongly accepted one could touch
// any of them.
TEST_P(RejectedLedTest, ChangesNoLed) {
    ASSERT_NO_FATAL_FAILURE(startKeypad());
    send({GetParam().report});
    EXPECT_EQ(keypad().rejectedReports(), 1u);
    EXPECT_EQ(keypad().ledCommands(), 0u);
    for (size_t led = 0; led < kd::kLedCount; ++led) {
        EXPECT_EQ(keypad().led(led), kOff);
    }
}

// Each case breaks one rule: the magic bytes of the opposite direction, a command beyond 1 to 4,
// an On without its value, a Flash without its period, and a length of 13 that with the 4 header
// bytes needs 17 of the 16 there are.
INSTANTIATE_TEST_SUITE_P(
    Reports, RejectedLedTest,
    ::testing::Values(RejectedCase{"DeviceMagic", report({0xE8, 0x8E, 2, 1, 0xFF, 9})},
                      RejectedCase{"UnknownCommand", report({0x8E, 0xE8, 2, 5, 0xFF, 9})},
                      RejectedCase{"OnWithOneByte", report({0x8E, 0xE8, 1, 1, 0xFF})},
                      RejectedCase{"FlashWithTwoBytes", report({0x8E, 0xE8, 2, 3, 0xFF, 9})},
                      RejectedCase{"LengthBeyondReport", report({0x8E, 0xE8, 13, 1, 0xFF, 9})}),
    [](const auto& info) { return std::string(info.param.name); });

// Two buttons overlap, so the reports show that each carries the state of all buttons and not just
// the one that changed.
TEST_F(KeypadTest, TimelineSendsOneReportPerChangeAtItsMachineTimes) {
    ASSERT_NO_FATAL_FAILURE(startKeypad());
    const auto started = std::chrono::steady_clock::now();
    keypad().play({{0ms, 0x02, true},
                   {100ms, 0x08, true},
                   {200ms, 0x02, true},  // already pressed: no change, no report
                   {2500ms, 0x02, false},
                   {2600ms, 0x08, false}});
    ASSERT_TRUE(keypad().waitForTimeline(5s));
    // The last entry is due at 2.6 machine seconds, scaled to real time by kTimeFactor. There is
    // just a lower bound, because a busy machine may finish later.
    EXPECT_GE(std::chrono::steady_clock::now() - started,
              std::chrono::duration<double>(2.6 * kTimeFactor));
    // The mask goes from 0x02 to 0x0A when 0x08 joins it, to 0x08 when 0x02 is released, and to 0.
    // The timeline is over by now, so the reports must already be queued and a read of 0ms is
    // enough.
    for (uint8_t buttons : {0x02, 0x0A, 0x08, 0x00}) {
        const std::optional<std::vector<uint8_t>> received = host_->read(0ms);
        ASSERT_TRUE(received);
        EXPECT_EQ(*received, report({0xE8, 0x8E, 1, 0, buttons}));
    }
    // A fifth report would come from the repeated press at 200ms.
    EXPECT_FALSE(host_->read(0ms));
    EXPECT_EQ(keypad().buttonReports(), 4u);
}

TEST_F(KeypadTest, StalledKeypadIgnoresLedsAndReportsNoButtons) {
    ASSERT_NO_FATAL_FAILURE(startKeypad());
    keypad().setStalled(true);
    // This wait succeeds in the stalled state too: the keypad still takes reports off the socket
    // and counts them, but does not act on them.
    send({report({0x8E, 0xE8, 2, 1, 0xFF, 9})});
    keypad().play({{0ms, 0x01, true}});
    ASSERT_TRUE(keypad().waitForTimeline(5s));
    EXPECT_EQ(keypad().led(0), kOff);
    EXPECT_FALSE(host_->read(0ms));

    keypad().setStalled(false);
    // Releasing a button that was not pressed would be no change and give no report. The report
    // expected here therefore shows that the press made during the stall was remembered, though it
    // was not reported.
    keypad().play({{0ms, 0x01, false}});
    ASSERT_TRUE(keypad().waitForTimeline(5s));
    EXPECT_EQ(host_->read(0ms), report({0xE8, 0x8E, 1, 0, 0x00}));
}

TEST_F(KeypadTest, UnplugDarkensTheLedsAndDropsThePendingTimeline) {
    ASSERT_NO_FATAL_FAILURE(startKeypad());
    send({report({0x8E, 0xE8, 2, 1, 0xFF, 9})});
    // The second entry lies an hour ahead, so the wait of 0ms below can succeed only if unplugging
    // discarded it. Button 0x04 must be cleared by the unplug as well, because its release is not
    // played.
    keypad().play({{0ms, 0x04, true}, {1h, 0x04, false}});
    firmware_->unplug();
    EXPECT_TRUE(keypad().waitForTimeline(0ms));
    EXPECT_EQ(keypad().led(0), kOff);
    EXPECT_EQ(keypad().buttons(), 0);
}

TEST_F(KeypadTest, PlainDongleHasAKeypadAndNoWifiModule) {
    ASSERT_NO_FATAL_FAILURE(startKeypad(km::Shape::Kestro));
    // This shape has no Wi-Fi firmware object, so tests that use it must not go through wifi().
    // The keypad is still on socket 0, where startKeypad connects.
    EXPECT_EQ(firmware_->wifi(), nullptr);
    keypad().play({{0ms, 0x01, true}});
    ASSERT_TRUE(keypad().waitForTimeline(5s));
    EXPECT_EQ(host_->read(0ms), report({0xE8, 0x8E, 1, 0, 0x01}));
}

}  // namespace
