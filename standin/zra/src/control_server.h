// The control socket of the streaming application: a local stream socket on which each
// connection carries one 8-byte request (magic 88 55, payload length 0, command), big-endian:
//   get type (02 01): answered with 55 88 00 00 00 01 02 01 and the type byte;
//   close (01 01): not answered; the application ends.
// Written from the protocol's description, independently of the clients of the suite.
#pragma once

#include <cstdint>
#include <string>

namespace kestro::zra {

class ControlServer {
  public:
    // Binds and listens on `path`, replacing a stale socket file; check isListening().
    explicit ControlServer(std::string path);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    bool isListening() const { return socket_ >= 0; }

    // Answers connections until a close request arrives.
    void serveUntilClosed(uint8_t type);

  private:
    std::string path_;
    int socket_ = -1;
};

}  // namespace kestro::zra
