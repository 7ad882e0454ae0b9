#include "kestro/machine/machine_clock.h"

#include "kestro/machine/current_machine.h"

namespace kestro::machine {

namespace {

double currentFactor() {
    return currentMachine()->timeFactor();
}

}  // namespace

MachineClock::duration MachineClock::now() {
    const auto host = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<duration>(std::chrono::duration<double, std::nano>(host) /
                                                currentFactor());
}

std::chrono::steady_clock::duration MachineClock::toHost(duration machineTime) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::nano>(machineTime) * currentFactor());
}

}  // namespace kestro::machine
