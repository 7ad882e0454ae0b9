/*
 * Serves a local stream socket, one connection at a time, reading a fixed-size request from each
 * and either answering it, ending the loop or dropping it. The constructor prepares the socket and
 * the serving loop runs on the caller's thread until a close request is read. The socket
 * descriptor doubles as the state: -1 means not listening, and the loop and the destructor then do
 * nothing. The reply mode changes only how type requests are treated, except that the closed mode
 * drops connections unread.
 */
#include "control_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "kestro/machine/local_socket_address.h"

namespace kestro::zra {

namespace {

// Two bytes of magic, four of payload length and two of command.
constexpr size_t kRequestLength = 8;
constexpr int kBacklog = 8;
// A client that connects and sends nothing is dropped after this long.
constexpr int kRequestTimeoutMs = 2000;

enum class Request { GetType, Close, Unknown };

// Compares byte by byte, so the host's byte order plays no part: 88 55 00 00 00 00 02 01 is a type
// request, and the same bytes with a nonzero length are unknown.
Request classify(const std::array<uint8_t, kRequestLength>& request) {
    // Magic 0x8855, payload length 0.
    if (request[0] != 0x88 || request[1] != 0x55 || request[2] != 0 || request[3] != 0 ||
        request[4] != 0 || request[5] != 0) {
        return Request::Unknown;
    }
    if (request[6] == 0x02 && request[7] == 0x01) {
        return Request::GetType;
    }
    if (request[6] == 0x01 && request[7] == 0x01) {
        return Request::Close;
    }
    return Request::Unknown;
}

// Reads the whole request, however the client splits it; false on time-out or end of stream.
bool readRequest(int connection, std::array<uint8_t, kRequestLength>& request) {
    size_t have = 0;
    while (have < request.size()) {
        pollfd ready{connection, POLLIN, 0};
        // The time-out starts afresh for each piece, so it limits the gap between pieces and not
        // the whole request.
        if (::poll(&ready, 1, kRequestTimeoutMs) <= 0) {
            return false;
        }
        // Asks only for the bytes still missing: after a first piece of 3 it reads at most 5, so
        // the array cannot overflow.
        const ssize_t got = ::recv(connection, request.data() + have, request.size() - have, 0);
        if (got <= 0) {
            return false;
        }
        have += static_cast<size_t>(got);
    }
    return true;
}

// Sends `count` bytes of `bytes`, ignoring a client that went away.
void sendSome(int connection, const uint8_t* bytes, size_t count) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the process by default.
    const ssize_t sent = ::send(connection, bytes, count, MSG_NOSIGNAL);
    (void)sent;
}

// Waits until the client closes its end (or the request time-out passes).
void awaitClientClose(int connection) {
    pollfd ready{connection, POLLIN, 0};
    uint8_t ignored = 0;
    // A closed end makes poll report readiness and recv return 0, which ends the loop; stray bytes
    // are discarded, and each one restarts the time-out.
    while (::poll(&ready, 1, kRequestTimeoutMs) > 0 && ::recv(connection, &ignored, 1, 0) > 0) {
    }
}

void answerType(int connection, uint8_t type, ReplyMode mode) {
    // Byte 5 is the low byte of the payload length, 1 for the single type byte at the end.
    std::array<uint8_t, 9> reply{0x55, 0x88, 0, 0, 0, 1, 0x02, 0x01, type};
    switch (mode) {
        case ReplyMode::Normal:
        case ReplyMode::Closed:
            sendSome(connection, reply.data(), reply.size());
            break;
        case ReplyMode::Malformed:
            // The header now announces two payload bytes while still only one follows.
            reply[5] = 2;
            sendSome(connection, reply.data(), reply.size());
            break;
        case ReplyMode::Silent:
            awaitClientClose(connection);
            break;
        case ReplyMode::Split:
            sendSome(connection, reply.data(), 4);
            awaitClientClose(connection);
            // A client that only shut down its sending side can still receive these 5 bytes; for
            // one that is gone, the failed send is ignored.
            sendSome(connection, reply.data() + 4, reply.size() - 4);
            break;
    }
}

}  // namespace

ControlServer::ControlServer(std::string path) : path_(std::move(path)) {
    // Bound and listening under a name beside, then renamed into place: a client that sees
    // the path can connect at once.
    const std::string beside = path_ + "~";
    const machine::LocalSocketAddress address(beside);
    if (!address.usable()) {
        std::fprintf(stderr, "zra stand-in: control socket %s: %s\n", path_.c_str(),
                     std::strerror(address.error()));
        return;
    }
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        return;
    }
    ::unlink(beside.c_str());
    // The rename comes last and replaces an old socket file in one step; the bound socket stays
    // reachable under its new name.
    if (::bind(socket_, address.get(), address.length()) != 0 || ::listen(socket_, kBacklog) != 0 ||
        ::rename(beside.c_str(), path_.c_str()) != 0) {
        // Reported before the clean-up calls, which could overwrite errno.
        std::perror("zra stand-in: control socket");
        ::close(socket_);
        ::unlink(beside.c_str());
        socket_ = -1;
    }
}

ControlServer::~ControlServer() {
    // A server that never got its socket leaves the path alone, since a file there is not its own.
    if (socket_ >= 0) {
        ::close(socket_);
        ::unlink(path_.c_str());
    }
}

void ControlServer::serveUntilClosed(uint8_t type, ReplyMode mode) {
    while (socket_ >= 0) {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        // No request is read in this mode, so a close request does not end the loop either.
        if (mode == ReplyMode::Closed) {
            ::close(connection);
            continue;
        }
        std::array<uint8_t, kRequestLength> request{};
        // A time-out or a request cut short counts as unknown, so the connection is closed without
        // an answer and serving goes on.
        const Request kind =
            readRequest(connection, request) ? classify(request) : Request::Unknown;
        if (kind == Request::GetType) {
            answerType(connection, type, mode);
        }
        ::close(connection);
        // Checked after the connection is closed, so the client sees the end of the stream before
        // the loop returns.
        if (kind == Request::Close) {
            return;
        }
    }
}

}  // namespace kestro::zra
