/*
 * Takes the program's time from the machine clock and converts timer lengths to host time.
 */
#include <chrono>

#include "core/program_time.h"
#include "kestro/machine/machine_clock.h"

using kestro::machine::MachineClock;

qint64 programClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(MachineClock::now()).count();
}

// Rounds up, so a host wait of 0.2 ms becomes 1 and not 0.
int hostTimerMs(int programMs) {
    const auto host = MachineClock::toHost(std::chrono::milliseconds(programMs));
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(host).count());
}
