/*
 * Plays a fixed LED pattern on its own thread, sending an off and an on report per step through
 * the keypad link. The caller's side and the thread share the mode, the ended flag and one
 * condition: stop() sets the mode to 0 to wake the thread, and the thread sets the flag to wake
 * stop(). The mutex is not held while a report is sent, so a stop takes effect at the next check
 * of the mode. init() must succeed before start().
 */
#include "keypad/led_cycle.h"

#include <array>

#include "keypad/keypad_report.h"
#include "log/zd_log.h"
#include "util/zd_util.h"

namespace {

// One step: the LEDs of `off` go dark, then those of `on` light up.
struct CycleStep {
    uint8_t off;
    uint8_t on;
};

// Values are LED bit masks. The first step clears all eight bits, so the pattern starts from dark
// whatever was lit before; {4, 3} darkens mask 4 and lights masks 1 and 2 together, and {3, 0}
// leaves none of these lit.
constexpr std::array<CycleStep, 5> kPattern = {{
    {255, 1},
    {1, 2},
    {2, 4},
    {4, 3},
    {3, 0},
}};

}  // namespace

int32_t LedCycle::init() {
    mode_ = 0;
    count_ = 0;
    intervalMs_ = 0;
    int32_t result = zd_Util_ThreadLockInitialize(&mutex_);
    if (result != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Usb_Init : led cycle mode mutex initialize is failed\n");
        return result;
    }
    result = zd_Util_ThreadLockCondInitialize(&cond_);
    if (result != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Usb_Init : led cycle mode mutex cond initialize is failed\n");
        // destroy() does nothing while initialised_ is false, so the mutex has to be released
        // here.
        zd_Util_ThreadLockDestroy(&mutex_);
        return result;
    }
    initialised_ = true;
    return 0;
}

void LedCycle::destroy() {
    if (!initialised_) {
        return;
    }
    stop();
    zd_Util_ThreadLockCondDestroy(&cond_);
    zd_Util_ThreadLockDestroy(&mutex_);
    initialised_ = false;
}

int32_t LedCycle::start(uint32_t mode, uint32_t count, uint32_t intervalMs) {
    stop();
    pthread_mutex_lock(&mutex_);
    count_ = count;
    mode_ = static_cast<uint8_t>(mode);
    intervalMs_ = intervalMs;
    ended_ = false;
    pthread_mutex_unlock(&mutex_);
    if (pthread_create(&thread_, nullptr, &LedCycle::run, this) != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR,
                   "_Kestro_Usb_SetLedCycleFlash : Unable to create led cycle mode thread. \n");
        // No thread exists to set ended_, so the idle state is restored by hand.
        pthread_mutex_lock(&mutex_);
        mode_ = 0;
        ended_ = true;
        pthread_mutex_unlock(&mutex_);
        return ZD_ERROR_THREAD_CREATE;
    }
    threadToJoin_ = true;
    return 0;
}

void LedCycle::stop() {
    if (!threadToJoin_) {
        return;
    }
    pthread_mutex_lock(&mutex_);
    mode_ = 0;
    pthread_cond_broadcast(&cond_);
    // A thread that ran out of passes has set ended_ already; the wait is then skipped and only
    // the join remains.
    while (!ended_) {
        pthread_cond_wait(&cond_, &mutex_);
    }
    pthread_mutex_unlock(&mutex_);
    // The thread still sends its all-off report and clears mode_ after setting ended_. Without
    // this join, both could hit a cycle started next, darkening its LEDs and ending it.
    pthread_join(thread_, nullptr);
    threadToJoin_ = false;
}

void* LedCycle::run(void* self) {
    auto* cycle = static_cast<LedCycle*>(self);
    cycle->runPattern();
    // The ending: tell the stopper, switch everything off, leave the mode at 0.
    pthread_mutex_lock(&cycle->mutex_);
    cycle->ended_ = true;
    pthread_cond_broadcast(&cycle->cond_);
    pthread_mutex_unlock(&cycle->mutex_);
    cycle->link_.send(zd_Kestro_Usb_LedOffReport(ZD_KESTRO_LED_MASK_ALL));
    pthread_mutex_lock(&cycle->mutex_);
    cycle->mode_ = 0;
    pthread_mutex_unlock(&cycle->mutex_);
    return nullptr;
}

void LedCycle::runPattern() {
    pthread_mutex_lock(&mutex_);
    const uint32_t count = count_;
    pthread_mutex_unlock(&mutex_);
    // With a count of 2 the thread plays ten steps and ends by itself; with 0 the first test alone
    // keeps the loop going.
    for (uint32_t pass = 0; count == 0 || pass < count; ++pass) {
        for (const CycleStep& step : kPattern) {
            pthread_mutex_lock(&mutex_);
            const bool running = mode_ == ZD_KESTRO_LED_CYCLE_RUN;
            pthread_mutex_unlock(&mutex_);
            if (!running) {
                return;
            }
            link_.send(zd_Kestro_Usb_LedOffReport(step.off));
            link_.send(zd_Kestro_Usb_LedOnReport(step.on, 0));
            if (!waitStep()) {
                return;
            }
        }
    }
}

// Waits the interval after a step; false when the mode changed meanwhile.
bool LedCycle::waitStep() {
    pthread_mutex_lock(&mutex_);
    // The deadline is fixed once, so an early wake-up does not lengthen the step. The interval is
    // widened to 64 bits before it becomes microseconds (200 ms gives 200000), since a 32-bit
    // product would wrap above 4294967 ms.
    const int64_t deadline = zd_Util_GetWaitDeadline(static_cast<int64_t>(intervalMs_) * 1000);
    while (mode_ == ZD_KESTRO_LED_CYCLE_RUN &&
           zd_Util_ThreadCondTimedWait(&cond_, &mutex_, deadline) == 0) {
    }
    const bool running = mode_ == ZD_KESTRO_LED_CYCLE_RUN;
    pthread_mutex_unlock(&mutex_);
    return running;
}
