#include "zra_control_client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/zra_application.h"
#include "host_environment.h"

namespace mac {

namespace {

using namespace std::chrono_literals;

// The address length the product passes: the size of the macOS address structure.
constexpr socklen_t kAddressLength = 106;
static_assert(sizeof(sockaddr_un) >= kAddressLength);
// The application is expected to answer during this pause.
constexpr auto kAnswerPause = 100ms;
// The one receive waits no longer than this for a peer that accepted and stays silent.
constexpr auto kReceiveBound = 1000ms;

// Sending to a peer that has closed must give an error, never SIGPIPE: where the flag exists
// it is passed with each send, elsewhere (macOS) the socket option is set instead.
#if defined(MSG_NOSIGNAL)
constexpr int kNoSignalFlag = MSG_NOSIGNAL;
#else
constexpr int kNoSignalFlag = 0;
#endif

void preventSigpipe(int socket) {
#if defined(SO_NOSIGPIPE)
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#else
    (void)socket;
#endif
}

std::array<uint8_t, zra::kFrameHeaderLength> request(const std::array<uint8_t, 2>& command) {
    return {zra::kRequestMagic[0], zra::kRequestMagic[1], 0, 0, 0, 0, command[0], command[1]};
}

// A local stream socket that programs started later (the application opener) do not inherit;
// -1 when it cannot be made so. macOS sets close-on-exec only after the socket exists.
int closeOnExecSocket() {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket >= 0 && ::fcntl(socket, F_SETFD, FD_CLOEXEC) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Closes the socket when the exchange ends, on every path.
class Connection {
  public:
    Connection() : socket_(closeOnExecSocket()) {}
    ~Connection() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool created() const { return socket_ >= 0; }

    // Connects to the control socket, whose server must run as this user: another user's
    // program listening on the well-known path is not the application.
    bool connectToApplication() {
        const std::string path = controlSocketPath();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() + 1 > kAddressLength - offsetof(sockaddr_un, sun_path)) {
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        preventSigpipe(socket_);
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), kAddressLength) != 0) {
            return false;
        }
        uid_t peerUser = 0;
        gid_t peerGroup = 0;
        return ::getpeereid(socket_, &peerUser, &peerGroup) == 0 && peerUser == ::geteuid();
    }

    bool sendAll(const std::array<uint8_t, zra::kFrameHeaderLength>& bytes) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), kNoSignalFlag);
        return sent == static_cast<ssize_t>(bytes.size());
    }

    // One receive of at most `buffer.size()` bytes, after waiting at most `bound` for data.
    ssize_t receiveOnce(std::array<uint8_t, zra::kGetTypeReplyLength>& buffer,
                        std::chrono::milliseconds bound) {
        pollfd ready{socket_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(hostDuration(bound).count())) <= 0) {
            return -1;
        }
        return ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    }

  private:
    int socket_;
};

bool isTypeReplyHeader(const std::array<uint8_t, zra::kGetTypeReplyLength>& reply) {
    const std::array<uint8_t, zra::kFrameHeaderLength> expected{
        zra::kReplyMagic[0],     zra::kReplyMagic[1],    0, 0, 0, 1,
        zra::kGetTypeCommand[0], zra::kGetTypeCommand[1]};
    return std::equal(expected.begin(), expected.end(), reply.begin());
}

}  // namespace

uint8_t getcurrentZRAType(const ControlLog& log) {
    static constexpr char kName[] = "getcurrentZRAType";
    Connection connection;
    if (!connection.created()) {
        log(kName, "failed to create socket\n");
        return 0;
    }
    if (!connection.connectToApplication()) {
        log(kName, "failed to connect server\n");
        return 0;
    }
    if (!connection.sendAll(request(zra::kGetTypeCommand))) {
        log(kName, "failed to send data\n");
        return 0;
    }
    pauseFor(kAnswerPause);
    std::array<uint8_t, zra::kGetTypeReplyLength> reply{};
    if (connection.receiveOnce(reply, kReceiveBound) < static_cast<ssize_t>(reply.size())) {
        log(kName, "failed to recv data\n");
        return 0;
    }
    if (!isTypeReplyHeader(reply)) {
        return 0;
    }
    const uint8_t type = reply[zra::kFrameHeaderLength];
    log(kName, "KestroDet_GetZRAType : type = " + std::to_string(type) + "\n");
    return type;
}

bool sendCmdtoCloseZRA(const ControlLog& log) {
    static constexpr char kName[] = "sendCmdtoCloseZRA";
    Connection connection;
    if (!connection.created()) {
        log(kName, "failed to create socket\n");
        return false;
    }
    if (!connection.connectToApplication()) {
        log(kName, "failed to connect server\n");
        return false;
    }
    if (!connection.sendAll(request(zra::kCloseCommand))) {
        log(kName, "failed to send data\n");
        return false;
    }
    return true;
}

}  // namespace mac
