#include "hid_interface.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "kestro/machine/local_socket_address.h"
#include "kestro_win32/errors.h"
#include "late_completion.h"
#include "overlapped_status.h"
#include "waitable.h"

namespace kestro::win32 {

namespace {

// A dongle that does not take a report within this time counts as not responding.
constexpr timeval kSendTimeout{1, 0};

int connectTo(const std::filesystem::path& socketPath) {
    const machine::LocalSocketAddress address(socketPath);
    if (!address.usable()) {
        return -1;
    }
    int descriptor = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, address.get(), address.length()) != 0) {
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
      ioEvents_(::epoll_create1(EPOLL_CLOEXEC)),
      stopIoThread_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      wakeWaiter_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      lendingEnds_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      ring_(node.inputReportLength),
      arrived_(std::max<uint32_t>(node.inputReportLength, 1)) {
    const auto watch = [this](int descriptor) {
        epoll_event readable{};
        readable.events = EPOLLIN;
        readable.data.fd = descriptor;
        return descriptor >= 0 && ::epoll_ctl(ioEvents_, EPOLL_CTL_ADD, descriptor, &readable) == 0;
    };
    if (ioEvents_ >= 0 && wakeWaiter_ >= 0 && watch(stopIoThread_) && watch(lendingEnds_)) {
        setWatcher(Watcher::IoThread);
        ioThread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
}

HidInterfaceObject::~HidInterfaceObject() {
    ioThread_.request_stop();
    if (stopIoThread_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(stopIoThread_, &one, sizeof one);
    }
    if (ioThread_.joinable()) {
        ioThread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        failPendingReads(ERROR_OPERATION_ABORTED);
    }
    for (int descriptor : {socket_, ioEvents_, stopIoThread_, wakeWaiter_, lendingEnds_}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
}

void HidInterfaceObject::setWatcher(Watcher watcher) {
    watcher_ = watcher;
    syncIoEvents();
}

void HidInterfaceObject::syncIoEvents() {
    const bool watches = watcher_ == Watcher::IoThread && !removed_;
    if (socket_ < 0 || ioEvents_ < 0 || watches == socketInIoEvents_) {
        return;
    }
    epoll_event readable{};
    readable.events = EPOLLIN | EPOLLRDHUP;
    readable.data.fd = socket_;
    if (::epoll_ctl(ioEvents_, watches ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, socket_, &readable) == 0) {
        socketInIoEvents_ = watches;
    }
}

void HidInterfaceObject::lendSocketToReaders() {
    setWatcher(Watcher::Lent);
    lentSince_ = std::chrono::steady_clock::now();
    if (!lendingTimerSet_) {
        setLendingTimer(lentSince_ + kLendingTime);
    }
}

void HidInterfaceObject::setLendingTimer(std::chrono::steady_clock::time_point end) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
    itimerspec timer{};
    timer.it_value.tv_sec = static_cast<time_t>(sinceEpoch / 1'000'000'000);
    timer.it_value.tv_nsec = static_cast<long>(sinceEpoch % 1'000'000'000);
    lendingTimerSet_ = ::timerfd_settime(lendingEnds_, TFD_TIMER_ABSTIME, &timer, nullptr) == 0;
}

// The lending timer rang: the I/O thread takes the socket back once no reader has come for the
// lending time, and otherwise looks again when the time has passed since the last reader.
void HidInterfaceObject::endLendingIfIdle() {
    uint64_t expirations = 0;
    [[maybe_unused]] ssize_t ignored = ::read(lendingEnds_, &expirations, sizeof expirations);
    lendingTimerSet_ = false;
    if (watcher_ != Watcher::Lent) {
        return;  // a reader watches; it lends the socket again when it is done
    }
    const auto end = lentSince_ + kLendingTime;
    if (std::chrono::steady_clock::now() < end) {
        setLendingTimer(end);
        return;
    }
    setWatcher(Watcher::IoThread);
    takeArrivedReports();
    syncIoEvents();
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
        // Reports that came while the socket was lent to readers go through the ring first, so
        // a read gets exactly what the I/O thread would have left there. (Also while another
        // thread watches the socket: one that has not woken yet has not taken its reports.)
        takeArrivedReports();
        if (removed_) {
            return failWith(ERROR_DEVICE_NOT_CONNECTED);
        }
        if (!ring_.empty()) {
            const auto taken = static_cast<DWORD>(ring_.pop(std::span<uint8_t>(bytes, length)));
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
        startOverlapped(*operation, weak_from_this());
        reads_.push_back({operation, bytes, length});
    }
    if (overlapped != nullptr) {
        return failWith(ERROR_IO_PENDING);
    }
    waitServedOrOnCondition(this, &synchronous, completionCondition(), std::nullopt,
                            [&] { return synchronous.Internal != STATUS_PENDING; });
    std::lock_guard dispatcher(dispatcherMutex());
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<DWORD>(synchronous.InternalHigh);
    }
    return synchronous.Internal == 0 ? TRUE : failWith(errorOfStatus(synchronous.Internal));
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
        }
    }
    // Sent without the lock, which whoever takes the dongle's answer off the socket needs.
    if (error == ERROR_SUCCESS &&
        ::send(socket_, data, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
        error = errno == EAGAIN ? ERROR_SEM_TIMEOUT : ERROR_DEVICE_NOT_CONNECTED;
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

// The I/O loop: while it watches the socket, takes each arriving report off it as soon as it
// comes, so that the dongle never waits for the host's reader, and notices when the dongle
// closes the connection.
void HidInterfaceObject::serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
        epoll_event events[3];
        const int count = ::epoll_wait(ioEvents_, events, 3, -1);
        if (count < 0 && errno != EINTR) {
            return;
        }
        bool socketReady = false;
        bool lendingEnded = false;
        for (int i = 0; i < count; ++i) {
            socketReady = socketReady || events[i].data.fd == socket_;
            lendingEnded = lendingEnded || events[i].data.fd == lendingEnds_;
        }
        std::lock_guard lock(mutex_);
        if (lendingEnded) {
            endLendingIfIdle();
        }
        // A reader that began to watch the socket after the readiness came takes the reports.
        if (socketReady && watcher_ == Watcher::IoThread) {
            takeArrivedReports();
            syncIoEvents();  // a removed dongle's socket leaves the set
        }
    }
}

std::optional<bool> HidInterfaceObject::serveWait(const void* waitingFor, Deadline deadline,
                                                  const std::function<bool()>& ready) {
    {
        std::lock_guard lock(mutex_);
        if (watcher_ == Watcher::Reader || !ioThread_.joinable()) {
            return std::nullopt;
        }
        setWatcher(Watcher::Reader);
    }
    const PollWaiter waiter{waitingFor, wakeWaiter_};
    {
        std::lock_guard dispatcher(dispatcherMutex());
        addPollWaiter(waiter);
    }
    bool satisfied = false;
    // The socket is read only once the poll has found it readable; reports that came while it
    // was lent make the first poll return at once.
    bool socketReadable = false;
    for (;;) {
        bool watchSocket = false;
        {
            std::lock_guard lock(mutex_);
            // Reports after the one that satisfies the wait stay on the socket: the next read
            // takes them. (`ready` may take what it waits for: asked once per pass.)
            satisfied = socketReadable && takeArrivedReports(&ready);
            watchSocket = !removed_ && socket_ >= 0;
            if (!satisfied) {
                std::lock_guard dispatcher(dispatcherMutex());
                satisfied = ready();
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (satisfied || (deadline && *deadline <= now)) {
            break;
        }
        pollfd watched[2] = {{wakeWaiter_, POLLIN, 0},
                             {watchSocket ? socket_ : -1, POLLIN | POLLRDHUP, 0}};
        timespec remaining{};
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - now);
            remaining.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
            remaining.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
        }
        ::ppoll(watched, 2, deadline ? &remaining : nullptr, nullptr);
        socketReadable = watched[1].revents != 0;
        if (watched[0].revents & POLLIN) {
            uint64_t wakes = 0;
            [[maybe_unused]] ssize_t ignored = ::read(wakeWaiter_, &wakes, sizeof wakes);
        }
    }
    {
        std::lock_guard dispatcher(dispatcherMutex());
        removePollWaiter(waiter);
    }
    std::lock_guard lock(mutex_);
    lendSocketToReaders();
    return satisfied;
}

bool HidInterfaceObject::takeArrivedReports(const std::function<bool()>* done) {
    if (removed_ || socket_ < 0) {
        return false;
    }
    for (;;) {
        PendingRead* read = reads_.empty() ? nullptr : &reads_.front();
        unsigned char* target = read != nullptr ? read->buffer : arrived_.data();
        const size_t room = read != nullptr ? read->length : arrived_.size();
        const ssize_t received = ::recv(socket_, target, room, MSG_DONTWAIT);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && errno == EAGAIN) {
            return false;
        }
        if (received <= 0) {  // the dongle closed the connection
            removed_ = true;
            failPendingReads(ERROR_DEVICE_NOT_CONNECTED);
            return false;
        }
        if (read == nullptr) {
            ring_.push(std::span<const uint8_t>(arrived_.data(), static_cast<size_t>(received)));
            continue;
        }
        OVERLAPPED* completed = read->overlapped;
        reads_.pop_front();
        std::lock_guard dispatcher(dispatcherMutex());
        completeOverlapped(*completed, ERROR_SUCCESS, static_cast<DWORD>(received));
        if (done != nullptr && reads_.empty() && (*done)()) {
            return true;
        }
    }
}

}  // namespace kestro::win32
