/*
 * Keeps one connected loopback datagram socket for each combination of kind, address and port that
 * the host has opened. send() and close() look the socket up by that key, and mutex_ covers every
 * lookup together with the socket call that follows, so a descriptor is not closed while another
 * thread sends on it.
 */
#include "udp_relay.h"

#include <sys/socket.h>
#include <unistd.h>

#include "loopback_socket.h"
#include "tcp_tunnel.h"

namespace kestro::dongle {

UdpRelay::~UdpRelay() {
    closeAll();
}

uint32_t UdpRelay::open(Kind kind, const Ipv4Address& address, uint16_t port,
                        uint16_t loopbackPort) {
    std::lock_guard lock(mutex_);
    const Key key{kind, address, port};
    // The loopback port is not part of the key, so a second open keeps the first socket even if it
    // names another port.
    if (sockets_.contains(key)) {
        return 0;
    }
    const int descriptor = connectLoopback(SOCK_DGRAM, loopbackPort);
    if (descriptor < 0) {
        return kTunnelNoFreePort;
    }
    sockets_.emplace(key, descriptor);
    return 0;
}

uint32_t UdpRelay::close(Kind kind, const Ipv4Address& address, uint16_t port) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find({kind, address, port});
    if (it == sockets_.end()) {
        return kTunnelNoSuchConnection;
    }
    ::close(it->second);
    sockets_.erase(it);
    return 0;
}

uint32_t UdpRelay::send(Kind kind, const Ipv4Address& address, uint16_t port,
                        std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find({kind, address, port});
    if (it == sockets_.end()) {
        return kTunnelNoSuchConnection;
    }
    // A listener that is not there refuses the datagram, as the receiver's network would drop it.
    if (::send(it->second, data.data(), data.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(data.size())) {
        return kTunnelSendFailed;
    }
    return 0;
}

void UdpRelay::closeAll() {
    std::lock_guard lock(mutex_);
    // The map holds bare descriptors, so clearing it alone would leave the sockets open.
    for (const auto& [key, descriptor] : sockets_) {
        ::close(descriptor);
    }
    sockets_.clear();
}

size_t UdpRelay::count() {
    std::lock_guard lock(mutex_);
    return sockets_.size();
}

}  // namespace kestro::dongle
