// The clock of the machine the library runs on. On Windows and macOS it is the system's own
// clock. On a host that runs the library against the platform stand-ins it is the simulated
// machine's clock: a machine with a time factor lets a test live through the library's long
// waits (2-second long presses, 100 ms search intervals, give-up counts of thousands of
// searches) in a fraction of the time, as the stand-ins' own sleeps and timers do. The library's
// monotonic clock, its timed waits and its sleeps all pass through these two conversions.
#pragma once

#include <stdint.h>

// Machine microseconds that pass while `hostUs` microseconds pass on the host's clock.
int64_t zd_Util_MachineFromHostUs(int64_t hostUs);
// Host microseconds that last `machineUs` microseconds on the machine.
int64_t zd_Util_HostFromMachineUs(int64_t machineUs);
