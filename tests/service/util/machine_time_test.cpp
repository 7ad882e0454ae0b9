#include <cerrno>
#include <chrono>

#include <gtest/gtest.h>
#include <pthread.h>

#include "kestro_test/temporary_machine.h"
#include "util/zd_util.h"

namespace {

using std::chrono::steady_clock;

constexpr int64_t kTenMachineSeconds = 10 * 1000000;

// A machine whose time runs a thousand times faster than the host's: ten machine seconds
// pass in ten host milliseconds.
class FastMachineTime : public testing::Test {
  protected:
    void SetUp() override {
        machine_.builder().timeFactor(0.001).save();
        zd_Util_InitTimeClockResolution();
    }

    kestro::test::TemporaryMachine machine_;
};

TEST_F(FastMachineTime, TimedWaitEndsAtTheMachineDeadline) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond;
    ASSERT_EQ(zd_Util_ThreadLockCondInitialize(&cond), 0);
    const int64_t start = zd_Util_GetRelativeTimeUs();
    const int64_t deadline = zd_Util_GetWaitDeadline(kTenMachineSeconds);
    const auto hostStart = steady_clock::now();

    pthread_mutex_lock(&mutex);
    int result = 0;
    while ((result = zd_Util_ThreadCondTimedWait(&cond, &mutex, deadline)) == 0) {
    }
    pthread_mutex_unlock(&mutex);

    EXPECT_EQ(result, ETIMEDOUT);
    EXPECT_GE(zd_Util_GetRelativeTimeUs() - start, kTenMachineSeconds);
    // Far below the ten seconds a wait on the host's clock would take.
    EXPECT_LT(steady_clock::now() - hostStart, std::chrono::seconds(5));
    zd_Util_ThreadLockCondDestroy(&cond);
}

TEST_F(FastMachineTime, SleepLastsMachineTime) {
    const int64_t start = zd_Util_GetRelativeTimeUs();
    const auto hostStart = steady_clock::now();

    zd_Util_SleepUs(kTenMachineSeconds);

    EXPECT_GE(zd_Util_GetRelativeTimeUs() - start, kTenMachineSeconds);
    EXPECT_LT(steady_clock::now() - hostStart, std::chrono::seconds(5));
}

}  // namespace
