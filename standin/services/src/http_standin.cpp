/*
 * Runs an HTTP/1.1 server on a loopback port and plays back scripted answers, looked up by the
 * exact request target. The constructor starts one accept thread, which gives each connection a
 * thread of its own; that thread reads a target, logs it, copies the routed answer and sends it,
 * then waits for the next request. Routes, request log, pace, stall state and counters are shared
 * under one mutex. One condition variable announces requests, stalls, releases, ended connections
 * and shutdown, both to waiting tests and to stalled or paced transfers. The destructor wakes and
 * joins all threads.
 */
#include "kestro/services/http_standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kestro::services {

namespace {

// Tested before each further read, so the pending bytes may pass this limit by up to one read
// buffer of 4096 bytes.
constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr size_t kFilePiece = 256 * 1024;
// At 1,000,000 bytes per second a piece is 50,000 bytes and its pause 50 ms. Above 5,242,880 bytes
// per second the piece stays at kFilePiece and the pauses shorten instead.
constexpr uint64_t kPacedPiecesPerSecond = 20;

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

Answer Answer::text(std::string body, int status) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = "text/plain";
    return answer;
}

Answer Answer::ofFile(std::filesystem::path file) {
    Answer answer;
    answer.file = std::move(file);
    return answer;
}

// The empty body gives Content-Length 0, so the client can send its next request on the same
// connection.
Answer Answer::redirect(std::string location, int status) {
    Answer answer = text("", status);
    answer.location = std::move(location);
    return answer;
}

TlsContext::TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr ||
        SSL_CTX_use_certificate_chain_file(context, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        // The destructor does not run when the constructor throws, so the context is freed here;
        // SSL_CTX_free accepts null.
        SSL_CTX_free(context);
        throw std::runtime_error("cannot load the certificate " + certificate.string());
    }
    context_ = context;
}

TlsContext::~TlsContext() {
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

// One accepted connection: its socket, its TLS session when the server speaks HTTPS, and the
// thread that serves it.
struct HttpStandin::Connection {
    int socket = -1;
    SSL* tls = nullptr;
    std::string pending;  // received bytes not yet taken as a request
    bool ended = false;   // guarded by the server's mutex
    std::thread thread;

    // The session does not own the descriptor that SSL_set_fd gave it, so the socket is closed
    // separately, after the session is gone.
    ~Connection() {
        SSL_free(tls);
        if (socket >= 0) {
            ::close(socket);
        }
    }

    // Some bytes, or 0 when the peer closed or the connection failed.
    size_t receive(char* buffer, size_t size) {
        if (tls != nullptr) {
            const int count = SSL_read(tls, buffer, static_cast<int>(size));
            return count > 0 ? static_cast<size_t>(count) : 0;
        }
        const ssize_t count = ::recv(socket, buffer, size, 0);
        return count > 0 ? static_cast<size_t>(count) : 0;
    }

    bool sendAll(const char* data, size_t size) {
        while (size > 0) {
            size_t sent = 0;
            if (tls != nullptr) {
                // SSL_write takes an int, so a larger size is capped at 1 GiB per call and the
                // loop sends the rest.
                const int count =
                    SSL_write(tls, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (count <= 0) {
                    return false;
                }
                sent = static_cast<size_t>(count);
            } else {
                // MSG_NOSIGNAL covers plain sockets only; writes made inside SSL_write rely on the
                // constructor ignoring SIGPIPE.
                const ssize_t count = ::send(socket, data, size, MSG_NOSIGNAL);
                if (count <= 0) {
                    return false;
                }
                sent = static_cast<size_t>(count);
            }
            data += sent;
            size -= sent;
        }
        return true;
    }
    bool sendAll(const std::string& text) { return sendAll(text.data(), text.size()); }

    // The target of the next GET request, or none when the connection ended or sent no HTTP.
    std::optional<std::string> nextRequestTarget() {
        char buffer[4096];
        size_t headEnd;
        // Bytes received beyond the blank line stay in pending, so a second request that arrived
        // in the same read is found here without another receive.
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            if (pending.size() > kMaxRequestHead) {
                return std::nullopt;
            }
            const size_t count = receive(buffer, sizeof buffer);
            if (count == 0) {
                return std::nullopt;
            }
            pending.append(buffer, count);
        }
        const std::string head = pending.substr(0, headEnd);
        pending.erase(0, headEnd + 4);
        const size_t firstSpace = head.find(' ');
        // For "GET / HTTP/1.1" the spaces are at 3 and 5, which gives the target "/". Without any
        // space, firstSpace + 1 wraps to 0 and this search fails as well. The method word is not
        // checked.
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) {
            return std::nullopt;
        }
        return head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }

    // Ends the connection at once, without a TLS close: the peer sees the transfer break off.
    void cut() { ::shutdown(socket, SHUT_RDWR); }
};

HttpStandin::HttpStandin(std::shared_ptr<TlsContext> tls) : tls_(std::move(tls)) {
    // A peer that has gone away must fail our write, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, so the system picks a free one; getsockname then reads it back into the
    // same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    // Started last, so that a throw above leaves no running thread behind. The socket already
    // listens, so clients can connect as soon as the constructor returns.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpStandin::~HttpStandin() {
    {
        // Set under the mutex that acceptLoop holds while it adds a connection, so none is added
        // afterwards. The lock must be released before the joins, because each connection thread
        // takes it once more to end.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const auto& connection : connections_) {
            if (!connection->ended) {
                connection->cut();
            }
        }
    }
    // Stalled and paused transfers wait on this condition and not on their socket, so cutting the
    // connection alone would not wake them.
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    // No new connection can come now; every thread has been told to end.
    for (const auto& connection : connections_) {
        connection->thread.join();
    }
}

// Replaces an earlier answer for the target. A transfer under way keeps the copy that serve made.
void HttpStandin::route(const std::string& target, Answer answer) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(answer);
}

void HttpStandin::removeRoute(const std::string& target) {
    std::lock_guard lock(mutex_);
    routes_.erase(target);
}

// Looked at when a connection starts and again after each request has been logged, so a request
// refused on an open connection still shows up in requests().
void HttpStandin::refuseAll(bool refuse) {
    std::lock_guard lock(mutex_);
    refusing_ = refuse;
}

void HttpStandin::releaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag: each transfer notes the value at its start. Going from 0
        // to 1 frees every transfer begun at 0, even one that has yet to reach its stall point,
        // while later transfers stall again.
        ++stallGeneration_;
    }
    changed_.notify_all();
}

std::vector<std::string> HttpStandin::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpStandin::waitForStall(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return stalled_ > 0; });
}

// Counts the whole log since the server started, so it returns at once when enough requests came
// earlier; false means the timeout passed.
bool HttpStandin::waitForRequest(const std::string& target, std::chrono::milliseconds timeout,
                                 size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count(requests_.begin(), requests_.end(), target)) >= count;
    });
}

size_t HttpStandin::requestCount(const std::string& target) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(requests_.begin(), requests_.end(), target));
}

// Bodies already under way keep the observer they started with. It is called on the connection
// threads without the mutex, so calls can overlap and must be synchronised by the observer itself.
void HttpStandin::observeTransfers(TransferObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

size_t HttpStandin::connectionsAccepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

size_t HttpStandin::connectionsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void HttpStandin::acceptLoop() {
    for (;;) {
        const int socket = ::accept(listener_, nullptr, nullptr);
        std::lock_guard lock(mutex_);
        // Checking stopping_ under the lock also catches a connection accepted just as the
        // destructor began.
        if (socket < 0 || stopping_) {
            if (socket >= 0) {
                ::close(socket);
            }
            if (stopping_) {
                return;
            }
            continue;
        }
        // Head and body leave in separate writes; without this option a small body could wait for
        // the acknowledgement of the head.
        const int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        ++accepted_;
        ++open_;
        // The reference stays valid while connections_ grows, because the object itself lives on
        // the heap and is kept until the server is destroyed.
        Connection& served = *connection;
        connections_.push_back(std::move(connection));
        served.thread = std::thread([this, &served] {
            serve(served);
            std::lock_guard ended(mutex_);
            served.ended = true;
            --open_;
            changed_.notify_all();
        });
    }
}

void HttpStandin::serve(Connection& connection) {
    {
        std::lock_guard lock(mutex_);
        if (refusing_) {
            return;
        }
    }
    if (tls_ != nullptr) {
        connection.tls = SSL_new(static_cast<SSL_CTX*>(tls_->native()));
        // The handshake runs on the connection's own thread, so a slow client does not hold up the
        // accept loop.
        if (connection.tls == nullptr || SSL_set_fd(connection.tls, connection.socket) != 1 ||
            SSL_accept(connection.tls) != 1) {
            return;
        }
    }
    while (const std::optional<std::string> target = connection.nextRequestTarget()) {
        Answer scripted;
        {
            std::lock_guard lock(mutex_);
            // Logged before the answer is sent, so a test woken by waitForRequest may find the
            // transfer still running.
            requests_.push_back(*target);
            changed_.notify_all();
            if (refusing_) {
                return;
            }
            const auto found = routes_.find(*target);
            // Copied so that the sending below runs without the mutex and is untouched by route
            // changes.
            scripted = found != routes_.end() ? found->second : Answer::notFound();
        }
        if (!answer(connection, *target, scripted)) {
            return;
        }
    }
}

// Sends one answer; false when the connection is to end afterwards.
bool HttpStandin::answer(Connection& connection, const std::string& target, const Answer& answer) {
    if (answer.noAnswer) {
        return false;
    }
    // Sent exactly as scripted, without adding a status line or headers.
    if (answer.raw) {
        return connection.sendAll(*answer.raw);
    }
    uint64_t length = answer.body.size();
    if (!answer.file.empty()) {
        std::error_code error;
        // The error_code form keeps a missing file from throwing, which would end the process from
        // this thread.
        length = std::filesystem::file_size(answer.file, error);
        if (error) {
            return false;
        }
    }
    // Only the header uses this value. With a 1000-byte file and 1500 announced, 1000 bytes are
    // sent and the function then returns false.
    const uint64_t announced = answer.announcedLength.value_or(length);
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) +
                       "\r\nContent-Type: " + answer.contentType + "\r\n";
    if (!answer.omitLength) {
        head += "Content-Length: " + std::to_string(announced) + "\r\n";
    }
    if (!answer.location.empty()) {
        head += "Location: " + answer.location + "\r\n";
    }
    head += "Connection: keep-alive\r\n\r\n";
    if (!connection.sendAll(head) || !sendBody(connection, target, answer, length)) {
        return false;
    }
    // A body that does not match its announced length leaves the connection unusable.
    return !answer.omitLength && announced == length;
}

bool HttpStandin::sendBody(Connection& connection, const std::string& target, const Answer& answer,
                           uint64_t length) {
    uint64_t stallGeneration;
    TransferObserver observer;
    uint64_t pace;
    {
        // Read once per body, so a new pace, observer or stall release count does not change these
        // copies midway.
        std::lock_guard lock(mutex_);
        stallGeneration = stallGeneration_;
        observer = observer_;
        pace = pace_;
    }
    // A paced body goes out in twentieths of its rate, each after its share of a second.
    const size_t pieceSize = pace == 0 ? kFilePiece
                                       : static_cast<size_t>(std::clamp<uint64_t>(
                                             pace / kPacedPiecesPerSecond, 1, kFilePiece));
    // This step, with both offsets 0, marks the start of a body and is reported even for an empty
    // one.
    if (observer) {
        observer({target, 0, 0, length});
    }
    std::ifstream file;
    if (!answer.file.empty()) {
        file.open(answer.file, std::ios::binary);
        if (!file) {
            return false;
        }
    }
    std::vector<char> piece(pieceSize);
    uint64_t sent = 0;
    bool stalled = false;
    while (sent < length) {
        // Tested before the stall, so a cut at the same offset wins. An offset at or beyond the
        // length has no effect, because the loop ends first.
        if (answer.cutAfter && sent >= *answer.cutAfter) {
            connection.cut();
            return false;
        }
        if (answer.stallAfter && !stalled && sent >= *answer.stallAfter) {
            stalled = true;
            if (!stall(stallGeneration)) {
                return false;
            }
            continue;
        }
        // Shortens the piece to stop exactly at the scripted offset: an unpaced body with cutAfter
        // 300000 goes out as 262144 and 37856 bytes, then breaks off.
        uint64_t limit = length;
        if (answer.cutAfter) {
            limit = std::min(limit, *answer.cutAfter);
        }
        if (answer.stallAfter && !stalled) {
            limit = std::min(limit, *answer.stallAfter);
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(limit - sent, piece.size()));
        if (file.is_open()) {
            // Fewer bytes than asked for count as failure, which covers a file that shrank after
            // its size was taken.
            if (!file.read(piece.data(), static_cast<std::streamsize>(count))) {
                return false;
            }
        } else {
            std::memcpy(piece.data(), answer.body.data() + sent, count);
        }
        if (!connection.sendAll(piece.data(), count)) {
            return false;
        }
        if (observer) {
            observer({target, sent, sent + count, length});
        }
        sent += count;
        // No pause follows the last piece.
        if (pace != 0 && sent < length &&
            !pauseFor(std::chrono::microseconds(count * 1000000 / pace))) {
            return false;
        }
    }
    return true;
}

bool HttpStandin::pauseFor(std::chrono::microseconds pause) {
    std::unique_lock lock(mutex_);
    // Other notifications wake the wait too, but the predicate lets it go on for the rest of the
    // time; false means the server is stopping.
    return !changed_.wait_for(lock, pause, [&] { return stopping_; });
}

void HttpStandin::paceBodies(uint64_t bytesPerSecond) {
    std::lock_guard lock(mutex_);
    pace_ = bytesPerSecond;
}

bool HttpStandin::stall(uint64_t generation) {
    std::unique_lock lock(mutex_);
    ++stalled_;
    changed_.notify_all();
    // Has no timeout. If a release came after this transfer began, the generations already differ
    // and the wait returns at once.
    changed_.wait(lock, [&] { return stopping_ || stallGeneration_ != generation; });
    --stalled_;
    return !stopping_;
}

}  // namespace kestro::services
