// An HTTP/1.1 server on 127.0.0.1 for the stand-ins of the update web service and the receiver's
// file server: each request target is looked up in a table of scripted answers, so a test can
// make any path answer with a body, a file, a redirect, an error status, or one of the faults a
// real peer shows (a stall, a cut, a wrong length, no answer at all). Connections stay open after
// an answer (keep-alive) until the client closes them or an answer cuts them.
//
// Every accepted connection is served on its own thread; the destructor ends them all and joins
// every thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestro::services {

struct Answer {
    int status = 200;
    std::string body;            // sent when `file` is empty
    std::filesystem::path file;  // streamed from disk when set
    std::string location;        // Location header (redirects)
    std::string contentType = "application/octet-stream";
    // Content-Length to announce instead of the true one; none: the true length. A length header
    // can also be left out altogether.
    std::optional<uint64_t> announcedLength;
    bool omitLength = false;
    // Body bytes after which the transfer pauses until releaseStalls() (or the server ends).
    std::optional<uint64_t> stallAfter;
    // Body bytes after which the connection is closed.
    std::optional<uint64_t> cutAfter;
    // Close the connection without answering.
    bool noAnswer = false;
    // Raw bytes sent instead of a well-formed answer, then the connection stays open.
    std::optional<std::string> raw;

    static Answer text(std::string body, int status = 200);
    static Answer ofFile(std::filesystem::path file);
    static Answer redirect(std::string location, int status = 303);
    static Answer notFound() { return text("not found", 404); }
};

class TlsContext;

// One step of an answer's body: `before` and `after` bytes of `length` sent (both 0 when the
// body is about to start).
struct TransferStep {
    const std::string& target;
    uint64_t before;
    uint64_t after;
    uint64_t length;
};
using TransferObserver = std::function<void(const TransferStep&)>;

class HttpStandin {
  public:
    // `tls`: serve HTTPS with this context; null: plain HTTP.
    explicit HttpStandin(std::shared_ptr<TlsContext> tls = nullptr);
    ~HttpStandin();
    HttpStandin(const HttpStandin&) = delete;
    HttpStandin& operator=(const HttpStandin&) = delete;

    uint16_t port() const { return port_; }

    // The answer for a request target (path with its query string); unknown targets get 404.
    void route(const std::string& target, Answer answer);
    void removeRoute(const std::string& target);
    // Every connection is closed at once without an answer while refusing.
    void refuseAll(bool refuse);
    // Lets every stalled transfer go on; later transfers stall again as scripted.
    void releaseStalls();
    // Called on the serving threads for every body sent from now on; set it before the first
    // request arrives.
    void observeTransfers(TransferObserver observer);
    // Bodies sent from now on go out at about `bytesPerSecond` (a slow peer); 0: at once.
    void paceBodies(uint64_t bytesPerSecond);

    // The request targets received so far, in order.
    std::vector<std::string> requests() const;
    // Waits until a transfer stalls, or `target` was requested; false on time-out.
    bool waitForStall(std::chrono::milliseconds timeout);
    // Waits until `target` was requested `count` times in all.
    bool waitForRequest(const std::string& target, std::chrono::milliseconds timeout,
                        size_t count = 1);
    size_t requestCount(const std::string& target) const;
    // Connections accepted so far, and those that are still open.
    size_t connectionsAccepted() const;
    size_t connectionsOpen() const;

  private:
    struct Connection;
    void acceptLoop();
    void serve(Connection& connection);
    bool answer(Connection& connection, const std::string& target, const Answer& answer);
    bool sendBody(Connection& connection, const std::string& target, const Answer& answer,
                  uint64_t length);
    // Waits while the stall generation is unchanged; false when the server ends.
    bool stall(uint64_t generation);
    // Waits for `pause`; false when the server ends meanwhile.
    bool pauseFor(std::chrono::microseconds pause);

    const std::shared_ptr<TlsContext> tls_;
    int listener_ = -1;
    uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Answer> routes_;
    TransferObserver observer_;
    uint64_t pace_ = 0;
    std::vector<std::string> requests_;
    std::vector<std::unique_ptr<Connection>> connections_;
    size_t accepted_ = 0;
    size_t open_ = 0;
    size_t stalled_ = 0;
    uint64_t stallGeneration_ = 0;
    bool refusing_ = false;
    bool stopping_ = false;
    std::thread acceptor_;
};

// The server side of TLS: a certificate chain and its key, loaded once and shared by the
// connections of a server.
class TlsContext {
  public:
    // Throws std::runtime_error when the files cannot be read.
    TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& key);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    void* native() const { return context_; }

  private:
    void* context_ = nullptr;
};

}  // namespace kestro::services
