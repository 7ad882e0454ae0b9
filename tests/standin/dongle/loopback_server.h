// A TCP server on 127.0.0.1 for the tunnel tests: every accepted connection is served by the
// given function on its own thread. Counts connections that ended, with a bounded wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestro::test {

class LoopbackServer {
  public:
    using Serve = std::function<void(int socket)>;

    explicit LoopbackServer(Serve serve);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const { return port_; }
    // Waits until `count` connections have ended on the server's side; false on time-out.
    bool waitForEnded(size_t count, std::chrono::milliseconds timeout);

    // Handlers for the common cases.
    static void echo(int socket);
    // Reads one request up to its blank line, answers 200 with `body` and closes.
    static Serve http(std::string body);
    // Sends `size` bytes of a known pattern and closes.
    static Serve source(size_t size);

  private:
    void acceptLoop();

    const Serve serve_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    std::vector<int> sockets_;
    size_t ended_ = 0;
    bool stopping_ = false;
    std::thread acceptor_;
};

// The byte at `offset` of the pattern that source() sends.
uint8_t patternByte(size_t offset);

}  // namespace kestro::test
