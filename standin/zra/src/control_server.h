// The control socket of the streaming application: a local stream socket on which each
// connection carries one 8-byte request (magic 88 55, payload length 0, command), big-endian:
//   get type (02 01): answered with 55 88 00 00 00 01 02 01 and the type byte;
//   close (01 01): not answered; the application ends.
// Written from the protocol's description, independently of the clients of the suite.
#pragma once

#include <cstdint>
#include <string>

namespace kestro::zra {

// How get type is answered, so that clients can be tried against a misbehaving application.
enum class ReplyMode {
    Normal,     // the 9-byte reply at once
    Silent,     // no reply; the connection stays open until the client closes it
    Closed,     // the connection is closed at once, before the request is read
    Malformed,  // the reply with payload length 2 in its header
    Split,      // the first 4 bytes; the rest only after the client has closed its end
};

class ControlServer {
  public:
    // Binds and listens on `path`, replacing a stale socket file; check isListening().
    explicit ControlServer(std::string path);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    bool isListening() const { return socket_ >= 0; }

    // Answers connections until a close request arrives.
    void serveUntilClosed(uint8_t type, ReplyMode mode = ReplyMode::Normal);

  private:
    std::string path_;
    int socket_ = -1;
};

}  // namespace kestro::zra
