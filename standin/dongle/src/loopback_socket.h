// The dongle's tunnels reach the receiver's network only on this host's loopback interface.
#pragma once

#include <cstdint>

namespace kestro::dongle {

// A socket of `type` (SOCK_STREAM or SOCK_DGRAM) connected to 127.0.0.1:`port`; -1 on failure.
int connectLoopback(int type, uint16_t port);

}  // namespace kestro::dongle
