// The dongle's TCP tunnel: connections that the host asks for are made to loopback ports of this
// host and relayed both ways. Bytes from the far end go to the host in 02 80 frames, one frame per
// read, from one reader thread per connection; the far end closing is told with 02 81.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "host_read_window.h"

namespace kestro::dongle {

// Error codes the dongle puts in its TCP failure replies (the host only logs them).
inline constexpr uint32_t kTunnelNotJoined = 0x01;
inline constexpr uint32_t kTunnelHostUnreachable = 0x02;
inline constexpr uint32_t kTunnelConnectionRefused = 0x03;
inline constexpr uint32_t kTunnelNoSuchConnection = 0x04;
inline constexpr uint32_t kTunnelSendFailed = 0x05;
inline constexpr uint32_t kTunnelNoFreePort = 0x06;

class TcpTunnel {
  public:
    using Send = std::function<void(std::span<const uint8_t> frame)>;

    explicit TcpTunnel(Send send);
    // Closes every connection without telling the host.
    ~TcpTunnel();
    TcpTunnel(const TcpTunnel&) = delete;
    TcpTunnel& operator=(const TcpTunnel&) = delete;

    struct OpenResult {
        uint32_t error = 0;  // 0: connected
        uint16_t clientPort = 0;
    };
    // Connects to `loopbackPort` on 127.0.0.1 for the host's `serverPort`; nothing is relayed
    // until start() (so the open reply goes out before the first data).
    OpenResult open(uint16_t serverPort, uint16_t loopbackPort);
    void start(uint16_t clientPort);
    // Sends the host's bytes to the far end; 0 or an error code.
    uint32_t write(uint16_t clientPort, uint16_t serverPort, std::span<const uint8_t> data);
    // Closes the connection for the host; 0, or an error code when it is not open (also when the
    // far end has closed it first).
    uint32_t close(uint16_t clientPort, uint16_t serverPort);
    // Closes every connection; `tellHost` sends 02 81 for each one still open.
    void closeAll(bool tellHost);
    size_t count();

    // Calls `reached` once (from a reader thread) when `bytes` more bytes have gone to the host.
    void setRelayLimit(uint64_t bytes, std::function<void()> reached);

    // How far relaying may run ahead of the host's reader (see HostReadWindow).
    HostReadWindow& hostReadWindow() { return window_; }

  private:
    struct Connection {
        int socket = -1;
        uint16_t clientPort = 0;
        uint16_t serverPort = 0;
        // Set by whoever ends the connection first: the reader (far end closed) or the host.
        std::atomic<bool> ended{false};
        std::jthread reader;
    };

    void relay(Connection& connection);
    void sendEndOf(const Connection& connection);
    void finish(Connection& connection);  // lock held
    void reapEnded();                     // lock held
    uint16_t freeClientPort() const;      // lock held; 0 when none

    const Send send_;
    std::mutex mutex_;  // guards connections_ and nextClientPort_; readers never take it
    std::map<uint16_t, std::unique_ptr<Connection>> connections_;
    uint16_t nextClientPort_;

    HostReadWindow window_;

    std::mutex limitMutex_;
    uint64_t relayBudget_ = 0;
    std::function<void()> limitReached_;
};

}  // namespace kestro::dongle
