#include "hid_interface.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "kestro_win32/errors.h"
#include "late_completion.h"
#include "overlapped_status.h"
#include "waitable.h"

namespace kestro::win32 {

namespace {

// A dongle that does not take a report within this time counts as not responding.
constexpr timeval kSendTimeout{1, 0};

int connectTo(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int descriptor = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    return descriptor;
}

BOOL failWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

HidInterfaceObject::HidInterfaceObject(const machine::Node& node,
                                       const std::filesystem::path& socket)
    : nodeId_(node.id),
      inputReportLength_(node.inputReportLength),
      outputReportLength_(node.outputReportLength),
      socket_(connectTo(socket)),
      ring_(node.inputReportLength),
      arrived_(std::max<uint32_t>(node.inputReportLength, 1)) {
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
        ioThread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
}

HidInterfaceObject::~HidInterfaceObject() {
    ioThread_.request_stop();
    wake();
    if (ioThread_.joinable()) {
        ioThread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        failPendingReads(ERROR_OPERATION_ABORTED);
    }
    for (int descriptor : {socket_, wakePipe_[0], wakePipe_[1]}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
}

void HidInterfaceObject::wake() {
    const char byte = 1;
    if (wakePipe_[1] >= 0) {
        [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &byte, 1);
    }
}

void HidInterfaceObject::failPendingReads(DWORD error) {
    std::lock_guard dispatcher(dispatcherMutex());
    for (PendingRead& read : reads_) {
        completeOverlapped(*read.overlapped, error, 0);
    }
    reads_.clear();
}

BOOL HidInterfaceObject::read(void* buffer, DWORD length, DWORD* bytesRead,
                              OVERLAPPED* overlapped) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    if (buffer == nullptr || length < inputReportLength_) {
        return failWith(ERROR_INVALID_USER_BUFFER);
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    OVERLAPPED synchronous{};
    OVERLAPPED* operation = overlapped != nullptr ? overlapped : &synchronous;
    {
        std::lock_guard lock(mutex_);
        if (removed_) {
            return failWith(ERROR_DEVICE_NOT_CONNECTED);
        }
        const DWORD taken = takeWaitingReport(bytes, length);
        if (taken > 0) {
            if (overlapped != nullptr) {
                std::lock_guard dispatcher(dispatcherMutex());
                completeOverlapped(*overlapped, ERROR_SUCCESS, taken);
            }
            if (bytesRead != nullptr) {
                *bytesRead = taken;
            }
            return TRUE;
        }
        std::lock_guard dispatcher(dispatcherMutex());
        startOverlapped(*operation);
        reads_.push_back({operation, bytes, length});
    }
    if (overlapped != nullptr) {
        return failWith(ERROR_IO_PENDING);
    }
    std::unique_lock dispatcher(dispatcherMutex());
    waitUntilReady(completionCondition(), dispatcher, std::nullopt,
                   [&] { return synchronous.Internal != STATUS_PENDING; });
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<DWORD>(synchronous.InternalHigh);
    }
    return synchronous.Internal == 0 ? TRUE : failWith(errorOfStatus(synchronous.Internal));
}

DWORD HidInterfaceObject::takeWaitingReport(unsigned char* buffer, DWORD length) {
    if (!ring_.empty()) {
        return static_cast<DWORD>(ring_.pop(std::span<uint8_t>(buffer, length)));
    }
    if (socket_ < 0) {
        return 0;
    }
    const ssize_t received = ::recv(socket_, buffer, length, MSG_DONTWAIT);
    return received > 0 ? static_cast<DWORD>(received) : 0;
}

bool HidInterfaceObject::setInputBuffers(size_t count) {
    std::lock_guard lock(mutex_);
    return ring_.setCapacity(count);
}

BOOL HidInterfaceObject::write(const void* data, DWORD length, DWORD* bytesWritten,
                               OVERLAPPED* overlapped) {
    if (bytesWritten != nullptr) {
        *bytesWritten = 0;
    }
    // The HID class driver takes exactly one whole output report per write.
    if (data == nullptr || length != outputReportLength_) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    DWORD error = ERROR_SUCCESS;
    {
        std::lock_guard lock(mutex_);
        if (removed_) {
            error = ERROR_DEVICE_NOT_CONNECTED;
        } else if (socket_ < 0) {
            error = ERROR_GEN_FAILURE;
        } else if (::send(socket_, data, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
            error = errno == EAGAIN ? ERROR_SEM_TIMEOUT : ERROR_DEVICE_NOT_CONNECTED;
        }
    }
    // The report is with the dongle once send returns: the write completes at once.
    if (overlapped != nullptr) {
        std::lock_guard dispatcher(dispatcherMutex());
        completeOverlapped(*overlapped, error, error == ERROR_SUCCESS ? length : 0);
    }
    if (error != ERROR_SUCCESS) {
        return failWith(error);
    }
    if (bytesWritten != nullptr) {
        *bytesWritten = length;
    }
    return TRUE;
}

// A cancelled read leaves the queue at once, so no report goes into its buffer, but completes
// late, as a driver's cancellation does.
bool HidInterfaceObject::cancel(OVERLAPPED* overlapped) {
    std::lock_guard lock(mutex_);
    bool cancelled = false;
    for (auto it = reads_.begin(); it != reads_.end();) {
        if (overlapped == nullptr || it->overlapped == overlapped) {
            completeLater(*it->overlapped, ERROR_OPERATION_ABORTED);
            it = reads_.erase(it);
            cancelled = true;
        } else {
            ++it;
        }
    }
    return cancelled;
}

// The I/O loop: takes each arriving report off the connection as soon as it comes, so that the
// dongle never waits for the host's reader, and notices when the dongle closes the connection.
void HidInterfaceObject::serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
        pollfd descriptors[2] = {{wakePipe_[0], POLLIN, 0}, {socket_, POLLIN | POLLRDHUP, 0}};
        {
            std::lock_guard lock(mutex_);
            if (removed_) {
                descriptors[1].fd = -1;
            }
        }
        if (::poll(descriptors, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (descriptors[0].revents & POLLIN) {
            char drained[64];
            while (::read(wakePipe_[0], drained, sizeof drained) > 0) {
            }
        }
        if (descriptors[1].revents == 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        if (!takeArrivedReports()) {
            removed_ = true;
            failPendingReads(ERROR_DEVICE_NOT_CONNECTED);
        }
    }
}

bool HidInterfaceObject::takeArrivedReports() {
    for (;;) {
        PendingRead* read = reads_.empty() ? nullptr : &reads_.front();
        unsigned char* target = read != nullptr ? read->buffer : arrived_.data();
        const size_t room = read != nullptr ? read->length : arrived_.size();
        const ssize_t received = ::recv(socket_, target, room, MSG_DONTWAIT);
        if (received == 0) {
            return false;  // the dongle closed the connection
        }
        if (received < 0) {
            return errno == EAGAIN || errno == EINTR;
        }
        if (read == nullptr) {
            ring_.push(std::span<const uint8_t>(arrived_.data(), static_cast<size_t>(received)));
            continue;
        }
        OVERLAPPED* completed = read->overlapped;
        reads_.pop_front();
        std::lock_guard dispatcher(dispatcherMutex());
        completeOverlapped(*completed, ERROR_SUCCESS, static_cast<DWORD>(received));
    }
}

}  // namespace kestro::win32
