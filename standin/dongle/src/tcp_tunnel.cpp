/*
 * Bridges the host's TCP connections to loopback sockets. open() connects and registers a
 * connection, start() gives it a reader thread, and relay() turns what that thread receives into
 * frames, while write() sends the host's bytes on the caller's thread. The ended flag settles
 * which side closed first, and so whether 02 81 goes out. An ended connection keeps its entry and
 * socket until close(), closeAll() or reapEnded() passes it to finish(), which joins the reader;
 * this works under mutex_ because relay() does not take that lock.
 */
#include "tcp_tunnel.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_socket.h"
#include "wifi_frame.h"

namespace kestro::dongle {

namespace {

namespace wf = wifi_frame;

// Client ports the dongle hands out: the dynamic range.
constexpr uint16_t kFirstClientPort = 49152;
// Received bytes per 02 80 frame: the whole payload but the two port numbers.
constexpr size_t kRelayChunk = wf::kMaxPayload - 4;
// A far end that takes nothing for this long fails the host's write.
constexpr timeval kSendTimeout{5, 0};

int connectStream(uint16_t port) {
    const int descriptor = connectLoopback(SOCK_STREAM, port);
    if (descriptor < 0) {
        return -1;
    }
    // Small writes go out at once instead of being gathered by Nagle's algorithm.
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    return descriptor;
}

std::vector<uint8_t> portFrame(uint8_t function, uint16_t clientPort, uint16_t serverPort,
                               std::span<const uint8_t> data = {}) {
    wf::PayloadWriter payload;
    payload.u16(clientPort).u16(serverPort).bytes(data);
    return wf::encodeReply(wf::kTcpControl, function, payload.data());
}

}  // namespace

TcpTunnel::TcpTunnel(Send send) : send_(std::move(send)), nextClientPort_(kFirstClientPort) {}

TcpTunnel::~TcpTunnel() {
    closeAll(false);
}

// Searches from the port after the last one given out, so a port just closed is not reused at
// once. The loop tries each of the 16384 ports from 49152 to 65535 once at the most; after 65535
// it goes on at 49152.
uint16_t TcpTunnel::freeClientPort() const {
    uint16_t candidate = nextClientPort_;
    for (unsigned tries = 0; tries <= 0xFFFFu - kFirstClientPort; ++tries) {
        if (!connections_.contains(candidate)) {
            return candidate;
        }
        candidate = candidate == 0xFFFF ? kFirstClientPort : static_cast<uint16_t>(candidate + 1);
    }
    return 0;
}

TcpTunnel::OpenResult TcpTunnel::open(uint16_t serverPort, uint16_t loopbackPort) {
    std::lock_guard lock(mutex_);
    // Releasing the ended connections first also makes their client ports free again.
    reapEnded();
    const uint16_t clientPort = freeClientPort();
    if (clientPort == 0) {
        return {kTunnelNoFreePort, 0};
    }
    const int socket = connectStream(loopbackPort);
    if (socket < 0) {
        return {kTunnelConnectionRefused, 0};
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->clientPort = clientPort;
    connection->serverPort = serverPort;
    connections_.emplace(clientPort, std::move(connection));
    nextClientPort_ = clientPort == 0xFFFF ? kFirstClientPort : clientPort + 1;
    return {0, clientPort};
}

void TcpTunnel::start(uint16_t clientPort) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(clientPort);
    if (it == connections_.end() || it->second->reader.joinable()) {
        return;
    }
    // The reader keeps this reference. The unique_ptr holds the address steady while the map
    // changes, and finish() joins the reader before the entry is erased.
    Connection& connection = *it->second;
    connection.reader = std::jthread([this, &connection] { relay(connection); });
}

void TcpTunnel::relay(Connection& connection) {
    std::vector<uint8_t> buffer(kRelayChunk);
    for (;;) {
        const ssize_t received = ::recv(connection.socket, buffer.data(), buffer.size(), 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        const auto data = std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received));
        if (!window_.admit(data.size(), connection.ended)) {
            return;  // closed by the host while waiting for its reader
        }
        send_(portFrame(wifi_frame::kTcpReceived, connection.clientPort, connection.serverPort,
                        data));
        std::function<void()> reached;
        {
            std::lock_guard lock(limitMutex_);
            if (limitReached_) {
                // The chunk is already out when it is counted, so the host may get more than the
                // limit: with 100 bytes left and 300 received, the budget stops at 0 instead of
                // wrapping around.
                relayBudget_ -= std::min<uint64_t>(relayBudget_, data.size());
                if (relayBudget_ == 0) {
                    // Emptying limitReached_ makes the call happen once, and calling it after
                    // limitMutex_ is released leaves the callback free to set a new limit.
                    reached = std::exchange(limitReached_, nullptr);
                }
            }
        }
        if (reached) {
            reached();
        }
    }
    // A receive error counts as a close by the far end. If the host ended the connection first,
    // the flag is already set and no 02 81 is sent.
    if (!connection.ended.exchange(true)) {
        sendEndOf(connection);
    }
}

void TcpTunnel::sendEndOf(const Connection& connection) {
    send_(portFrame(wifi_frame::kTcpRemoteClosed, connection.clientPort, connection.serverPort));
}

uint32_t TcpTunnel::write(uint16_t clientPort, uint16_t serverPort, std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(clientPort);
    if (it == connections_.end() || it->second->serverPort != serverPort ||
        it->second->ended.load()) {
        return kTunnelNoSuchConnection;
    }
    while (!data.empty()) {
        const ssize_t sent = ::send(it->second->socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return kTunnelSendFailed;
        }
        // send() may take a part: if it takes 600 of 1000 bytes, the next round offers the
        // remaining 400.
        data = data.subspan(static_cast<size_t>(sent));
    }
    return 0;
}

// Stops the reader (the socket is shut down under it) and releases the connection's socket.
void TcpTunnel::finish(Connection& connection) {
    ::shutdown(connection.socket, SHUT_RDWR);
    // The shutdown ends a recv() in progress, but a reader waiting in the window has to be woken
    // to look at its ended flag. That flag must therefore be set before finish() is called.
    window_.wakeAll();
    if (connection.reader.joinable()) {
        connection.reader.join();
    }
    ::close(connection.socket);
}

uint32_t TcpTunnel::close(uint16_t clientPort, uint16_t serverPort) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(clientPort);
    if (it == connections_.end() || it->second->serverPort != serverPort) {
        return kTunnelNoSuchConnection;
    }
    // A connection that the far end closed first is still released here, although the host gets an
    // error for it.
    const bool wasOpen = !it->second->ended.exchange(true);
    finish(*it->second);
    connections_.erase(it);
    return wasOpen ? 0 : kTunnelNoSuchConnection;
}

void TcpTunnel::closeAll(bool tellHost) {
    std::lock_guard lock(mutex_);
    for (auto& [port, connection] : connections_) {
        const bool wasOpen = !connection->ended.exchange(true);
        finish(*connection);
        // A started reader has been joined by now, so 02 81 comes after the connection's last data
        // frame.
        if (wasOpen && tellHost) {
            sendEndOf(*connection);
        }
    }
    connections_.clear();
    window_.reset();
}

// Connections whose far end closed stay until here, so their reader threads are joined.
void TcpTunnel::reapEnded() {
    std::erase_if(connections_, [this](auto& entry) {
        if (!entry.second->ended.load()) {
            return false;
        }
        finish(*entry.second);
        return true;
    });
}

size_t TcpTunnel::count() {
    std::lock_guard lock(mutex_);
    reapEnded();
    return connections_.size();
}

void TcpTunnel::setRelayLimit(uint64_t bytes, std::function<void()> reached) {
    std::lock_guard lock(limitMutex_);
    relayBudget_ = bytes;
    limitReached_ = std::move(reached);
}

}  // namespace kestro::dongle
