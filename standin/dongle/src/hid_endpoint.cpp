#include "kestro/dongle/hid_endpoint.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "kestro/machine/local_socket_address.h"

namespace kestro::dongle {

namespace {

// Reports larger than any interface's report length are cut by recv; this bounds the buffer.
constexpr size_t kLargestReport = 4096;
// Room for a burst of reports per host before a send waits.
constexpr int kSendBuffer = 1 << 20;
// A host that does not read for this long loses the report, as a full host queue would.
constexpr timeval kSendTimeout{1, 0};

// Polling interval of the interrupt endpoint that carries reports of this length.
std::chrono::steady_clock::duration intervalFor(uint32_t reportLength) {
    using std::chrono::microseconds;
    return reportLength > 64 ? microseconds(125) : microseconds(1000);
}

// How many times the calling thread gave up the processor to wait for something (data, room,
// a lock, a timer); being preempted does not count.
long waitsOfThisThread() {
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : -1;
}

// Set on a dongle's I/O loop (see acceptsHostsBeforeReportsOnThisThread).
thread_local bool tAcceptsHostsBeforeReports = false;

[[noreturn]] void throwErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

HidEndpoint::HidEndpoint(std::filesystem::path socketPath, uint32_t reportLength,
                         OutputHandler onOutput)
    : socketPath_(std::move(socketPath)),
      reportLength_(reportLength),
      onOutput_(std::move(onOutput)),
      reportInterval_(intervalFor(reportLength)),
      outgoing_(reportLength) {}

HidEndpoint::~HidEndpoint() {
    close();
}

void HidEndpoint::open() {
    if (listener_ >= 0) {
        return;
    }
    const std::string path = socketPath_.string();
    std::filesystem::create_directories(socketPath_.parent_path());
    const machine::LocalSocketAddress address(socketPath_);
    if (!address.usable()) {
        throw std::system_error(address.error(), std::generic_category(), path);
    }
    ::unlink(path.c_str());

    int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        throwErrno("socket");
    }
    if (::bind(listener, address.get(), address.length()) != 0 || ::listen(listener, 16) != 0) {
        const int error = errno;
        ::close(listener);
        throw std::system_error(error, std::generic_category(), "bind " + path);
    }
    std::lock_guard lock(hostsMutex_);
    listener_ = listener;
}

void HidEndpoint::close() {
    std::lock_guard lock(hostsMutex_);
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        ::unlink(socketPath_.c_str());
    }
    for (int host : hosts_) {
        ::shutdown(host, SHUT_RDWR);
        ::close(host);
    }
    hosts_.clear();
    hostsChanged_.notify_all();
}

std::vector<int> HidEndpoint::hostDescriptors() const {
    std::lock_guard lock(hostsMutex_);
    return hosts_;
}

void HidEndpoint::acceptHosts() {
    std::lock_guard lock(hostsMutex_);
    if (listener_ < 0) {
        return;
    }
    for (;;) {
        int host = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (host < 0) {
            break;  // none waiting (the listener does not block)
        }
        ::setsockopt(host, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
        ::setsockopt(host, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
        hosts_.push_back(host);
    }
    hostsChanged_.notify_all();
}

bool HidEndpoint::waitForHosts(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(hostsMutex_);
    return hostsChanged_.wait_for(lock, timeout, [&] { return hosts_.size() >= count; });
}

bool HidEndpoint::waitUntilHostsLeft(std::chrono::milliseconds timeout) {
    std::unique_lock lock(hostsMutex_);
    return hostsChanged_.wait_for(lock, timeout, [&] { return hosts_.empty(); });
}

bool HidEndpoint::waitUntilHostsTookAll(std::chrono::milliseconds timeout) const {
    // The kernel tells no one when a receiver drains a socket: look at what is still unread on
    // each connection until nothing is.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool drained = true;
        for (int host : hostDescriptors()) {
            int unread = 0;
            if (::ioctl(host, SIOCOUTQ, &unread) == 0 && unread > 0) {
                drained = false;
            }
        }
        if (drained) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool HidEndpoint::receiveFrom(int host) {
    waitForLinkSlot(output_);
    uint8_t report[kLargestReport];
    const ssize_t length = ::recv(host, report, sizeof report, MSG_DONTWAIT);
    if (length > 0) {
        onOutput_(std::span<const uint8_t>(report, static_cast<size_t>(length)));
        return true;
    }
    if (length < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    dropHost(host);
    return false;
}

void HidEndpoint::dropHost(int host) {
    std::lock_guard lock(hostsMutex_);
    auto it = std::find(hosts_.begin(), hosts_.end(), host);
    if (it != hosts_.end()) {
        hosts_.erase(it);
        ::close(host);
    }
    hostsChanged_.notify_all();
}

void HidEndpoint::setPaced(bool paced) {
    std::lock_guard lock(pacingMutex_);
    reportInterval_ = paced ? intervalFor(reportLength_) : std::chrono::steady_clock::duration{};
}

void HidEndpoint::waitForLinkSlot(LinkDirection& link) {
    std::unique_lock lock(pacingMutex_);
    if (reportInterval_ == std::chrono::steady_clock::duration{}) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto self = std::this_thread::get_id();
    const bool keptBusy = link.lastSender == self && waitsOfThisThread() == link.lastSenderWaits;
    const auto sendAt = link.schedule.book(now, reportInterval_, keptBusy);
    if (sendAt > now) {
        lock.unlock();
        std::this_thread::sleep_until(sendAt);
        lock.lock();
    }
    link.schedule.sent(std::chrono::steady_clock::now());
    link.lastSender = self;
    link.lastSenderWaits = waitsOfThisThread();
}

void HidEndpoint::acceptsHostsBeforeReportsOnThisThread() {
    tAcceptsHostsBeforeReports = true;
}

bool HidEndpoint::hostsWaiting() const {
    std::lock_guard lock(hostsMutex_);
    pollfd listener{listener_, POLLIN, 0};
    return listener_ >= 0 && ::poll(&listener, 1, 0) > 0 && (listener.revents & POLLIN) != 0;
}

int HidEndpoint::sendInput(std::span<const uint8_t> report) {
    waitForLinkSlot(input_);
    // A host that has opened the interface gets the report even when the I/O loop has not
    // picked its connection up yet. (Looking costs far less than an accept that finds none.)
    if (!tAcceptsHostsBeforeReports && hostsWaiting()) {
        acceptHosts();
    }
    std::lock_guard lock(hostsMutex_);
    const size_t length = std::min<size_t>(report.size(), reportLength_);
    std::copy_n(report.begin(), length, outgoing_.begin());
    std::fill(outgoing_.begin() + static_cast<ptrdiff_t>(length), outgoing_.end(), 0);
    int delivered = 0;
    for (int host : hosts_) {
        if (::send(host, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(outgoing_.size())) {
            ++delivered;
        }
    }
    return delivered;
}

}  // namespace kestro::dongle
