// The dongle's UDP tunnel: the host opens a receiver's address and port, and every datagram it
// writes there leaves, one per frame, from a socket of its own to the loopback port that the
// machine maps that address and port to. Broadcast pairs are opened apart from the others; a
// broadcast address maps to a loopback listener like any other. Nothing leaves loopback, and
// nothing is received.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <tuple>

#include "kestro/dongle/wifi_firmware.h"

namespace kestro::dongle {

class UdpRelay {
  public:
    enum class Kind { Unicast, Broadcast };

    UdpRelay() = default;
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // The results are 0 or one of the tunnel's error codes (tcp_tunnel.h).
    // Opens the pair towards 127.0.0.1:`loopbackPort`; an open pair stays as it is.
    uint32_t open(Kind kind, const Ipv4Address& address, uint16_t port, uint16_t loopbackPort);
    uint32_t close(Kind kind, const Ipv4Address& address, uint16_t port);
    // Sends `data` as one datagram to the open pair.
    uint32_t send(Kind kind, const Ipv4Address& address, uint16_t port,
                  std::span<const uint8_t> data);
    void closeAll();
    size_t count();

  private:
    using Key = std::tuple<Kind, Ipv4Address, uint16_t>;

    std::mutex mutex_;
    std::map<Key, int> sockets_;  // connected datagram sockets
};

}  // namespace kestro::dongle
