// The link schedule of the dongle stand-in, driven by a simulated sender on a made-up clock.
#include <chrono>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/dongle/link_schedule.h"

namespace kd = kestro::dongle;

namespace {

using namespace std::chrono_literals;
using Clock = kd::LinkSchedule::Clock;

constexpr Clock::duration kSlot = 125us;
constexpr int kBurst = kd::LinkSchedule::kCatchUpSlots;
const Clock::time_point kStart = Clock::time_point{} + 1s;

// A sender that brings `count` reports, each `pause(k)` after the last went (`keptBusy`: it
// waited for nothing meanwhile); a sleep for a slot ends `lateness(k)` after the slot, as a busy
// machine wakes a thread late. Returns when each report went.
std::vector<Clock::time_point> send(kd::LinkSchedule& link, int count,
                                    const std::function<Clock::duration(int)>& lateness,
                                    const std::function<Clock::duration(int)>& pause,
                                    bool keptBusy = false) {
    std::vector<Clock::time_point> went;
    Clock::time_point now = kStart;
    for (int k = 0; k < count; ++k) {
        now += pause(k);
        const Clock::time_point sendAt = link.book(now, kSlot, keptBusy && k > 0);
        now = sendAt > now ? sendAt + lateness(k) : now;
        link.sent(now);
        went.push_back(now);
    }
    return went;
}

Clock::duration none(int) {
    return 0us;
}
Clock::duration aMicrosecond(int) {
    return 1us;
}

// The most reports in a row that went at once: each as soon as the sender brought it, a
// microsecond after the one before.
int longestBurst(const std::vector<Clock::time_point>& went) {
    int longest = 1;
    int run = 1;
    for (size_t k = 1; k < went.size(); ++k) {
        run = went[k] - went[k - 1] <= aMicrosecond(0) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

struct BusySenderCase {
    const char* name;
    std::function<Clock::duration(int)> lateness;
};

class BusySenderTest : public ::testing::TestWithParam<BusySenderCase> {};

// A sender that always has the next report keeps the link busy. However late it wakes, no
// report goes before its slot (the link never carries more than a report per slot), passed
// slots go in bursts of twice the catch-up at most (one while far behind, then the catch-up
// itself), and by the end no slot is lost.
TEST_P(BusySenderTest, UsesEverySlotAndNoneTwice) {
    constexpr int kReports = 2000;
    kd::LinkSchedule link;
    const auto went = send(link, kReports, GetParam().lateness, aMicrosecond);
    for (int k = 0; k < kReports; ++k) {
        ASSERT_GE(went[k], went[0] + k * kSlot) << "report " << k;
    }
    EXPECT_LE(longestBurst(went), 2 * kBurst);
    // The last late wake-up comes well before the end, so every debt is paid by then.
    EXPECT_LE(went.back(), went[0] + kReports * kSlot);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, BusySenderTest,
    ::testing::Values(BusySenderCase{"OnTime", none},
                      BusySenderCase{"AlwaysAlittleLate", [](int) { return 70us; }},
                      BusySenderCase{"SometimesMillisecondsLate",
                                     [](int k) { return k < 1000 && k % 97 == 0 ? 4ms : 30us; }},
                      BusySenderCase{"OnceVeryLate", [](int k) { return k == 10 ? 30ms : 0us; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateOrAwayCase {
    const char* name;
    Clock::duration lateWake;  // how late the second report's wait for its slot ends
    Clock::duration away;      // how long after it went the sender brings the third
    bool keptBusy;             // the sender waited for nothing but the processor meanwhile
    Clock::duration thenFourthAfter;
};

class LateOrAwayTest : public ::testing::TestWithParam<LateOrAwayCase> {};

// Slots that pass while a report waits for its slot (its sender woken late), or while the
// sender waits for the processor alone, are still used: the next reports go at once. Slots
// that pass while the sender is away longer than the catch-up were idle: its next report goes
// at once and the one after it a slot later.
TEST_P(LateOrAwayTest, OnlySlotsPassedWhileAReportWaitedAreUsedLater) {
    const LateOrAwayCase& c = GetParam();
    kd::LinkSchedule link;
    const auto went = send(
        link, 4, [&](int k) { return k == 1 ? c.lateWake : Clock::duration{}; },
        [&](int k) { return k == 2 ? c.away : Clock::duration{1us}; }, c.keptBusy);
    EXPECT_EQ(went[1] - went[0], kSlot + c.lateWake);
    EXPECT_EQ(went[2] - went[1], c.away);
    EXPECT_EQ(went[3] - went[2], c.thenFourthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, LateOrAwayTest,
    ::testing::Values(
        LateOrAwayCase{"WokenLate", 12 * kSlot, 1us, false, 1us},
        LateOrAwayCase{"AwayWithinTheCatchUp", 0us, 5 * kSlot, false, 1us},
        LateOrAwayCase{"AwayLonger", 0us, 9 * kSlot, false, kSlot},
        LateOrAwayCase{"WokenLateThenAwayLonger", 12 * kSlot, 9 * kSlot, false, kSlot},
        LateOrAwayCase{"AwayLongerWaitingForTheProcessorAlone", 0us, 9 * kSlot, true, 1us}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
