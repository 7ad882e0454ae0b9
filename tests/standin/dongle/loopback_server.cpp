/*
 * Runs a small TCP server on a loopback port that the system picks, for the tunnel to connect to.
 * One thread accepts connections and starts a further thread for each, which runs the handler
 * given to the constructor and then counts the connection as ended. The mutex guards the socket
 * list, the stop flag and that count, on which waitForEnded sleeps. The destructor wakes all these
 * threads, joins them and closes the sockets last.
 */
#include "loopback_server.h"

#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestro::test {

namespace {

// send may take just part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a SIGPIPE that would end the test
// process.
bool sendAll(int socket, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

// offset * 31 alone repeats every 256 bytes; the slowly growing second term shifts each round.
// Offset 0 gives 0 but offset 256 gives 1, so data displaced by 256 bytes does not match.
uint8_t patternByte(size_t offset) {
    return static_cast<uint8_t>(offset * 31 + offset / 251);
}

LoopbackServer::LoopbackServer(Serve serve) : serve_(std::move(serve)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still 0, so bind picks a free one and getsockname reads it back.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // The lock is released before the joins, because each connection thread needs it to count
        // its end.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int socket : sockets_) {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    ::shutdown(listener_, SHUT_RDWR);
    // Joined first: once the acceptor is gone, connections_ and sockets_ no longer grow and can be
    // walked without the lock.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    // Closing waits until the handlers are done, so no descriptor number can be reused under a
    // running one.
    for (int socket : sockets_) {
        ::close(socket);
    }
    ::close(listener_);
}

void LoopbackServer::acceptLoop() {
    for (;;) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Held from the check to the registration, so a connection accepted during destruction is
        // either closed here or already listed for the destructor to shut down.
        std::lock_guard lock(mutex_);
        if (socket < 0 || stopping_) {
            if (socket >= 0) {
                ::close(socket);
            }
            return;
        }
        sockets_.push_back(socket);
        connections_.emplace_back([this, socket] {
            serve_(socket);
            ::shutdown(socket, SHUT_RDWR);
            std::lock_guard lock(mutex_);
            ++ended_;
            changed_.notify_all();
        });
    }
}

bool LoopbackServer::waitForEnded(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Counts from the server's start, so earlier ends are included.
    return changed_.wait_for(lock, timeout, [&] { return ended_ >= count; });
}

void LoopbackServer::echo(int socket) {
    uint8_t buffer[16384];
    for (;;) {
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received <= 0 || !sendAll(socket, buffer, static_cast<size_t>(received))) {
            return;
        }
    }
}

LoopbackServer::Serve LoopbackServer::http(std::string body) {
    return [body = std::move(body)](int socket) {
        std::string request;
        char buffer[1024];
        // Searches all that was received so far, so a blank line split between two reads is found.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
            if (received <= 0) {
                return;
            }
            request.append(buffer, static_cast<size_t>(received));
        }
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        sendAll(socket, reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    };
}

LoopbackServer::Serve LoopbackServer::source(size_t size) {
    return [size](int socket) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) {
            data[i] = patternByte(i);
        }
        sendAll(socket, data.data(), data.size());
    };
}

}  // namespace kestro::test
