// On Windows and macOS the machine is the host: both conversions are the identity.
#include "util/machine_time.h"

int64_t zd_Util_MachineFromHostUs(int64_t hostUs) {
    return hostUs;
}

int64_t zd_Util_HostFromMachineUs(int64_t machineUs) {
    return machineUs;
}
