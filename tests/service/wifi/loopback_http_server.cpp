/*
 * Listens on a loopback port chosen by the system and answers clients one at a time on its own
 * thread. The constructor has the socket listening before it starts the thread, so a client may
 * connect as soon as the object exists. Each connection is read up to the blank line that ends the
 * headers, answered with the fixed response and closed.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kestro::test {

LoopbackHttpServer::LoopbackHttpServer(std::string body) : body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still 0, which lets the system pick a free one; getsockname then
    // writes the chosen port back into `address`.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread must have ended before the listener is closed, since serve() polls and accepts on
    // that descriptor.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::response() const {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body_.size()) + "\r\n\r\n" +
           body_;
}

void LoopbackHttpServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop look at `stopping_` again when no client comes.
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        std::string request;
        char buffer[1024];
        // The whole text is searched after each read, because the blank line may arrive split over
        // two reads. A client that closes before sending it gets no answer and is not counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        if (request.find("\r\n\r\n") != std::string::npos) {
            const std::string answer = response();
            size_t sent = 0;
            while (sent < answer.size()) {
                // send() may take only part of the answer, so the loop goes on from `sent`.
                // MSG_NOSIGNAL turns a connection closed by the client into an error return
                // instead of a SIGPIPE that would end the test process.
                const ssize_t n =
                    ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            served_ += 1;
        }
        ::close(client);
    }
}

}  // namespace kestro::test
