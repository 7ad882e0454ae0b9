// The LED cycle pattern: a thread that walks the LEDs through five steps per pass, for a number
// of passes or until stopped, and switches every LED off at its end. Stopping waits for the
// thread's end under the mutex (an ended flag set together with the signal, so an end that came
// before the stopper waited is not missed) and then joins it without the mutex.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "keypad/keypad_link.h"

class LedCycle {
  public:
    explicit LedCycle(KeypadLink& link) : link_(link) {}

    int32_t init();  // 0, or the lock initialiser's error (after logging; nothing left made)
    void destroy();  // stops a running cycle first

    // Stops a running cycle, then starts a cycle of `mode` (1 runs the pattern, 0 only ends it
    // with all LEDs off): `count` passes (0 endless), `intervalMs` after each step. 0, or
    // ZD_ERROR_THREAD_CREATE.
    int32_t start(uint32_t mode, uint32_t count, uint32_t intervalMs);
    // Ends a running cycle and waits for its thread.
    void stop();

  private:
    static void* run(void* self);
    void runPattern();
    bool waitStep();

    KeypadLink& link_;
    pthread_mutex_t mutex_{};
    pthread_cond_t cond_{};
    bool initialised_ = false;
    pthread_t thread_{};
    bool threadToJoin_ = false;  // guarded by the driver's LED lock (callers are serialised)
    // Guarded by mutex_.
    uint8_t mode_ = 0;
    uint32_t count_ = 0;
    uint32_t intervalMs_ = 0;
    bool ended_ = true;
};
