// The waits of the updater, in the program's milliseconds, and the one place where they become
// the host's timer intervals (the simulated machine's time factor against the stand-ins, the
// identity on the real systems).
#pragma once

#include "core/program_time.h"

namespace update_timing {

// A service download that shows no data for a whole period probes the service.
inline constexpr int kStallWatchMs = 5000;
// Progress signals are at least this far apart, except the one for the last byte.
inline constexpr int kProgressSpacingMs = 500;
// Bounds of the requests to the update web service: the probe, the version and MD5 queries,
// and the wait for the headers of a package download.
inline constexpr int kServiceAnswerMs = 30000;
// The receiver's file server through the dongle's tunnel.
inline constexpr int kReceiverConnectMs = 10000;
inline constexpr int kReceiverReadMs = 5000;
inline constexpr int kReceiverDisconnectMs = 5000;

inline int hostMs(int programMs) {
    return hostTimerMs(programMs);
}

}  // namespace update_timing
