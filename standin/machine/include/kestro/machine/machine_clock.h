// Time on the simulated machine. A machine may declare a time factor: machine time then runs
// 1 / factor times as fast as host time, so a factor of 0.01 turns a 45-second product wait into
// 0.45 host seconds. Every stand-in call that reads time, sleeps or runs a timer goes through
// this clock.
#pragma once

#include <chrono>

namespace kestro::machine {

class MachineClock {
  public:
    using duration = std::chrono::nanoseconds;

    // Machine time since an arbitrary fixed point, monotonic while the factor stays the same.
    static duration now();

    // The host duration that lasts `machineTime` on the current machine.
    static std::chrono::steady_clock::duration toHost(duration machineTime);
};

}  // namespace kestro::machine
