/*
 * Times each press on a thread of its own, which sleeps on a condition until the deadline passes
 * or isWaitRelease_ is cleared. Whoever changes that flag from 1 to 0 under the mutex settles the
 * press: release() returns a verdict, cancel() gives none, and the thread calls the callback.
 * init() must succeed before start(), since it makes the mutex and condition.
 */
#include "keypad/press_timer.h"

#include <cerrno>

#include "log/zd_log.h"
#include "util/zd_util.h"

PressTimer::PressTimer(Expired onExpired, const char* threadFailureText)
    : onExpired_(onExpired), threadFailureText_(threadFailureText) {}

int32_t PressTimer::init(const char* mutexFailureText, const char* condFailureText) {
    int32_t result = zd_Util_ThreadLockInitialize(&mutex_);
    if (result != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s", mutexFailureText);
        return result;
    }
    result = zd_Util_ThreadLockCondInitialize(&cond_);
    if (result != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s", condFailureText);
        zd_Util_ThreadLockDestroy(&mutex_);
        return result;
    }
    initialised_ = true;
    return 0;
}

void PressTimer::destroy() {
    if (!initialised_) {
        return;
    }
    cancel();
    zd_Util_ThreadLockCondDestroy(&cond_);
    zd_Util_ThreadLockDestroy(&mutex_);
    initialised_ = false;
}

bool PressTimer::start() {
    // A press that timed out may have left its thread unjoined, and thread_ holds just one handle,
    // which pthread_create below overwrites.
    joinFinished();
    pthread_mutex_lock(&mutex_);
    // Flag and time are set before the thread exists: run() leaves at once if it finds the flag at
    // 0, and it computes its deadline from pressTime_.
    isWaitRelease_ = 1;
    pressTime_ = zd_Util_GetRelativeTimeUs();
    pthread_mutex_unlock(&mutex_);
    if (pthread_create(&thread_, nullptr, &PressTimer::run, this) != 0) {
        zd_Log_Msg(ZD_LOG_MODULE_KESTRO, ZD_LOG_LEVEL_ERROR, "%s", threadFailureText_);
        pthread_mutex_lock(&mutex_);
        isWaitRelease_ = 0;
        pthread_mutex_unlock(&mutex_);
        return false;
    }
    threadToJoin_ = true;
    return true;
}

PressTimer::Release PressTimer::release() {
    Release verdict = Release::NotTiming;
    pthread_mutex_lock(&mutex_);
    if (isWaitRelease_ == 1) {
        isWaitRelease_ = 0;
        pthread_cond_signal(&cond_);
        const int64_t elapsed = zd_Util_CalIntervalTime(pressTime_, zd_Util_GetRelativeTimeUs());
        // Exactly 2000000 us is still Short, 2000001 is Long. Long means the release took the flag
        // first, so the callback does not run for this press and the caller has to act on the
        // verdict.
        verdict = elapsed > ZD_KESTRO_LONG_PRESS_US ? Release::Long : Release::Short;
    }
    pthread_mutex_unlock(&mutex_);
    // Joined for NotTiming as well: if the time-out won, this waits until the callback has
    // returned.
    joinFinished();
    return verdict;
}

void PressTimer::cancel() {
    pthread_mutex_lock(&mutex_);
    isWaitRelease_ = 0;
    pthread_cond_signal(&cond_);
    pthread_mutex_unlock(&mutex_);
    joinFinished();
}

bool PressTimer::timing() {
    pthread_mutex_lock(&mutex_);
    const bool result = isWaitRelease_ == 1;
    pthread_mutex_unlock(&mutex_);
    return result;
}

void PressTimer::joinFinished() {
    if (threadToJoin_) {
        pthread_join(thread_, nullptr);
        threadToJoin_ = false;
    }
}

void* PressTimer::run(void* self) {
    auto* timer = static_cast<PressTimer*>(self);
    bool expired = false;
    pthread_mutex_lock(&timer->mutex_);
    // Counted from the stored press time, so a slow thread start does not lengthen the 2 s.
    const int64_t deadline = zd_Util_CalDeadlineTime(timer->pressTime_, ZD_KESTRO_LONG_PRESS_US);
    while (timer->isWaitRelease_ == 1) {
        const int32_t waited = zd_Util_ThreadCondTimedWait(&timer->cond_, &timer->mutex_, deadline);
        // The flag is tested again because a release can take the mutex between the time-out and
        // the thread's return from the wait; the press is then already settled.
        if (waited != 0 && timer->isWaitRelease_ == 1) {
            // Timed out (or the wait itself failed): the press has lasted its 2 s.
            timer->isWaitRelease_ = 0;
            expired = true;
        }
    }
    pthread_mutex_unlock(&timer->mutex_);
    if (expired) {
        // Called after unlocking, so the callback can use timing(), which takes the same mutex.
        timer->onExpired_();
    }
    return nullptr;
}
