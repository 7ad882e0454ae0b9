// Built against the platform stand-ins: time runs at the simulated machine's time factor (host
// time = machine time x factor), the same factor that the stand-ins' Sleep, tick counts, timers
// and run loops apply. This is the only place where the product's clock asks the machine.
#include "kestro/machine/current_machine.h"
#include "util/machine_time.h"

namespace {

double timeFactor() {
    return kestro::machine::currentMachine()->timeFactor();
}

}  // namespace

int64_t zd_Util_MachineFromHostUs(int64_t hostUs) {
    return static_cast<int64_t>(static_cast<double>(hostUs) / timeFactor());
}

int64_t zd_Util_HostFromMachineUs(int64_t machineUs) {
    return static_cast<int64_t>(static_cast<double>(machineUs) * timeFactor());
}
