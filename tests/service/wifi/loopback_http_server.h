// A small HTTP server on 127.0.0.1 for tunnel tests: answers every request on its connections
// with one fixed body and closes the connection after it (HTTP/1.0).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace kestro::test {

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(std::string body);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return port_; }
    // The whole answer a client receives: status line, headers and body.
    std::string response() const;
    int requestsServed() const { return served_; }

  private:
    void serve();

    const std::string body_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<int> served_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace kestro::test
