/*
 * Checks the clock helpers: the arithmetic of time stamps that wrap at a fixed limit, the relative
 * and wall clocks against the standard library's, and timed waits on a condition variable. The
 * wrap rules are tested as plain arithmetic on tables of cases, without reading a clock. The clock
 * tests take a stamp between two readings of the reference clock, so a slow machine widens the
 * allowed range instead of failing the test. The wait tests share a fixture that sets up the
 * clock, a mutex and a condition variable.
 */
#include <cerrno>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "util/zd_util.h"

namespace {

// 2^31 seconds of 1,000,000 microseconds each: 2147483648 * 1000000.
constexpr int64_t kTimeMax = INT64_C(2147483648000000);

TEST(UtilClock, WrapLimitIsTwoToTheThirtyOneSecondsInMicroseconds) {
    EXPECT_EQ(zd_Util_GetTimeMax(), kTimeMax);
    EXPECT_EQ(zd_Util_GetTimeMax(), INT64_C(0x7A12000000000));
}

struct IntervalCase {
    int64_t start;
    int64_t end;
    int64_t interval;
};

class UtilIntervalTime : public testing::TestWithParam<IntervalCase> {};

TEST_P(UtilIntervalTime, WrapsAtTheLimit) {
    EXPECT_EQ(zd_Util_CalIntervalTime(GetParam().start, GetParam().end), GetParam().interval);
}

// An end below its start means that the clock wrapped once between them, so the limit is added:
// from kTimeMax - 1 to 1 is 1 - (kTimeMax - 1) + kTimeMax = 2. Equal stamps give 0, not a full
// turn.
INSTANTIATE_TEST_SUITE_P(Cases, UtilIntervalTime,
                         testing::Values(IntervalCase{5, 10, 5}, IntervalCase{7, 7, 0},
                                         IntervalCase{10, 5, 5 - 10 + kTimeMax},
                                         IntervalCase{kTimeMax - 1, 1, 2}));

struct DeadlineCase {
    int64_t start;
    int64_t delay;
    int64_t deadline;
};

class UtilDeadline : public testing::TestWithParam<DeadlineCase> {};

TEST_P(UtilDeadline, FollowsTheWrapRule) {
    EXPECT_EQ(zd_Util_CalDeadlineTime(GetParam().start, GetParam().delay), GetParam().deadline);
}

// The sum wraps only once it exceeds the limit: kTimeMax - 10 + 100 is 90 past it, so the deadline
// is 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilDeadline,
    testing::Values(DeadlineCase{100, 50, 150},
                    // s + d - 1 just below the limit: no wrap, the deadline is the limit itself.
                    DeadlineCase{kTimeMax - 100, 100, kTimeMax},
                    // Start within the delay of the limit: wraps to a small value.
                    DeadlineCase{kTimeMax - 99, 100, 1}, DeadlineCase{kTimeMax - 10, 100, 90}));

TEST(UtilClock, RelativeTimeFollowsTheMonotonicClock) {
    ASSERT_EQ(zd_Util_InitTimeClockResolution(), 0);
    const auto outerStart = std::chrono::steady_clock::now();
    const int64_t start = zd_Util_GetRelativeTimeUs();
    // The inner pair of readings lies within the two stamps and the outer pair encloses them, so
    // the measured time must fall between the two spans however long the sleep really takes.
    const auto innerStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto innerEnd = std::chrono::steady_clock::now();
    const int64_t end = zd_Util_GetRelativeTimeUs();
    const auto outerEnd = std::chrono::steady_clock::now();

    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    const int64_t elapsed = end - start;
    // One microsecond of slack for the truncation of each stamp.
    EXPECT_GE(elapsed + 2, duration_cast<microseconds>(innerEnd - innerStart).count());
    EXPECT_LE(elapsed, duration_cast<microseconds>(outerEnd - outerStart).count() + 2);
}

TEST(UtilClock, CurrentTimeIsTheWallClockInMicroseconds) {
    const int64_t before = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    const int64_t now = zd_Util_GetCurrentTime();
    const int64_t after = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // The extra microsecond on either side allows for rounding between the two ways of reading the
    // clock.
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, after + 1);
}

class UtilTimedWait : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(zd_Util_InitTimeClockResolution(), 0);
        ASSERT_EQ(zd_Util_ThreadLockInitialize(&mutex_), 0);
        ASSERT_EQ(zd_Util_ThreadLockCondInitialize(&cond_), 0);
    }
    // Destroyed in the reverse order of SetUp; no thread may still be waiting on them, which is
    // why the signal test joins its thread first.
    void TearDown() override {
        zd_Util_ThreadLockCondDestroy(&cond_);
        zd_Util_ThreadLockDestroy(&mutex_);
    }

    pthread_mutex_t mutex_;
    pthread_cond_t cond_;
};

TEST_F(UtilTimedWait, TimesOutOnlyOnceTheDeadlineHasPassed) {
    const int64_t delay = 40000;
    const int64_t deadline = zd_Util_GetWaitDeadline(delay);
    pthread_mutex_lock(&mutex_);
    int result = 0;
    // A return of 0 may be a spurious wake-up, as no one signals here. The deadline is absolute,
    // so waiting again with the same value does not lengthen the total wait.
    while ((result = zd_Util_ThreadCondTimedWait(&cond_, &mutex_, deadline)) == 0) {
    }
    pthread_mutex_unlock(&mutex_);
    EXPECT_EQ(result, ETIMEDOUT);
    EXPECT_GE(zd_Util_GetRelativeTimeUs(), deadline);
}

TEST_F(UtilTimedWait, ASignalEndsTheWaitBeforeTheDeadline) {
    bool signalled = false;
    // Thirty seconds is only an upper bound: the signal should end the wait long before, and the
    // last check tells the two apart.
    const int64_t deadline = zd_Util_GetWaitDeadline(INT64_C(30000000));
    // The waiter holds the lock before the signaller starts, so the signal can only come once
    // the timed wait has released it: the wait is always entered.
    pthread_mutex_lock(&mutex_);
    std::thread signaller([&] {
        pthread_mutex_lock(&mutex_);
        signalled = true;
        pthread_cond_signal(&cond_);
        pthread_mutex_unlock(&mutex_);
    });
    int result = 0;
    int waits = 0;
    // `signalled` is read and written under the mutex, and it decides when to stop: a spurious
    // wake-up leaves it false and the loop waits again, while a time-out ends the loop through
    // `result`.
    while (!signalled && result == 0) {
        result = zd_Util_ThreadCondTimedWait(&cond_, &mutex_, deadline);
        ++waits;
    }
    pthread_mutex_unlock(&mutex_);
    signaller.join();
    EXPECT_GE(waits, 1);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(signalled);
    EXPECT_LT(zd_Util_GetRelativeTimeUs(), deadline);
}

TEST_F(UtilTimedWait, ADeadlineAlreadyPassedTimesOutAtOnce) {
    pthread_mutex_lock(&mutex_);
    // The deadline is one microsecond in the past, so a single call has to report the time-out; no
    // loop is needed.
    EXPECT_EQ(zd_Util_ThreadCondTimedWait(&cond_, &mutex_, zd_Util_GetRelativeTimeUs() - 1),
              ETIMEDOUT);
    pthread_mutex_unlock(&mutex_);
}

}  // namespace
