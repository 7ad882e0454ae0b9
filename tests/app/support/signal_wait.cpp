/*
 * Repeats a spy's wait, which ends at one signal, until enough have come or time is up.
 */
#include "signal_wait.h"

#include <QElapsedTimer>
#include <algorithm>

namespace kestro::test {

bool waitForSignals(QSignalSpy& spy, int count, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (spy.count() < count && clock.elapsed() < timeoutMs) {
        // The limit may pass after the loop's check, so the wait is kept at 1 ms or more.
        spy.wait(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
    }
    return spy.count() >= count;
}

}  // namespace kestro::test
