// A timed press: the 2-second timer behind the connect button's long press and the unlock
// chord. start() stores the press time and starts a thread that waits until the press has
// lasted 2 s; whichever comes first, that time-out or the end of the press (release() or
// cancel()), clears the timing flag under the mutex, so a press ends exactly once.
//
// Only one thread (the keypad monitor) starts, releases and cancels a timer; the timer's own
// thread is always joined by it, also after the thread ended the press itself, and never while
// the mutex is held.
#pragma once

#include <pthread.h>

#include <cstdint>

class PressTimer {
  public:
    // Called on the timer's thread, without the mutex, when a press lasted 2 s.
    using Expired = void (*)();

    enum class Release {
        NotTiming,  // no press was timed (or the time-out already ended it)
        Short,      // released within 2 s
        Long,       // released after 2 s, before the time-out's thread ran
    };

    PressTimer(Expired onExpired, const char* threadFailureText);

    // Creates the mutex and condition: 0, or the lock initialiser's error (nothing left made).
    int32_t init(const char* mutexFailureText, const char* condFailureText);
    // Ends any timing and releases what init made.
    void destroy();

    // Starts timing a press: false (after logging) when the thread cannot be made.
    bool start();
    // Ends the press being timed and tells how long it lasted.
    Release release();
    // Ends the press being timed without a verdict.
    void cancel();
    bool timing();

  private:
    static void* run(void* self);
    void joinFinished();

    const Expired onExpired_;
    const char* const threadFailureText_;
    pthread_mutex_t mutex_{};
    pthread_cond_t cond_{};
    pthread_t thread_{};
    bool initialised_ = false;
    bool threadToJoin_ = false;  // monitor thread only
    int32_t isWaitRelease_ = 0;  // guarded by mutex_
    int64_t pressTime_ = 0;      // guarded by mutex_; monotonic microseconds
};

// How long a press must last to count as long.
inline constexpr int64_t ZD_KESTRO_LONG_PRESS_US = 2000000;
