/*
 * Measures program time from a process-local start and leaves timer lengths unscaled.
 */
#include <QElapsedTimer>

#include "core/program_time.h"

qint64 programClockMs() {
    // Started by the first call, which therefore returns about 0.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

int hostTimerMs(int programMs) {
    return programMs;
}
