#include "kestro/dongle/dongle.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kestro::dongle {

Dongle::Dongle(const machine::Machine& machine, const machine::PlugResult& device,
               DongleHandlers handlers, bool startPlugged) {
    for (const std::string& id : device.hidIds) {
        const machine::Node* node = machine.find(id);
        if (node == nullptr) {
            throw std::invalid_argument("no HID interface " + id + " on the machine");
        }
        const bool wifi = node->inputReportLength == machine::kWifiReportLength;
        auto endpoint = std::make_unique<HidEndpoint>(
            machine.hidSocketPath(id), node->inputReportLength,
            wifi ? std::move(handlers.wifiOutput) : std::move(handlers.keypadOutput));
        (wifi ? wifi_ : keypad_) = std::move(endpoint);
    }
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    if (startPlugged) {
        plug();
    }
}

Dongle::~Dongle() {
    unplug();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::vector<HidEndpoint*> Dongle::endpoints() const {
    std::vector<HidEndpoint*> all;
    for (HidEndpoint* endpoint : {keypad_.get(), wifi_.get()}) {
        if (endpoint != nullptr) {
            all.push_back(endpoint);
        }
    }
    return all;
}

void Dongle::plug() {
    if (plugged()) {
        return;
    }
    for (HidEndpoint* endpoint : endpoints()) {
        endpoint->open();
    }
    ioThread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

void Dongle::unplug() {
    if (!plugged()) {
        return;
    }
    ioThread_.request_stop();
    const char wake = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &wake, 1);
    ioThread_.join();
    ioThread_ = {};
    char drained[16];
    while (::read(wakePipe_[0], drained, sizeof drained) > 0) {
    }
    for (HidEndpoint* endpoint : endpoints()) {
        endpoint->close();
    }
}

int Dongle::sendKeypadReport(std::span<const uint8_t> report) {
    return keypad_ ? keypad_->sendInput(report) : 0;
}

int Dongle::sendWifiReport(std::span<const uint8_t> report) {
    return wifi_ ? wifi_->sendInput(report) : 0;
}

// The I/O loop: accepts hosts and hands their output reports to the handlers. Only this thread
// reads from the sockets; unplug() stops it before the sockets are closed. Every host waiting on
// any listener when the poll returned is accepted before any report is read: a report read then
// was there at the poll, so every host that opened an interface before it was written is
// connected before a handler answers it.
void Dongle::serve(std::stop_token stop) {
    HidEndpoint::acceptsHostsBeforeReportsOnThisThread();
    struct Watched {
        HidEndpoint* endpoint;
        int descriptor;
        bool listener;
    };
    while (!stop.stop_requested()) {
        std::vector<Watched> watched;
        std::vector<pollfd> descriptors{{wakePipe_[0], POLLIN, 0}};
        for (HidEndpoint* endpoint : endpoints()) {
            watched.push_back({endpoint, endpoint->listenDescriptor(), true});
            for (int host : endpoint->hostDescriptors()) {
                watched.push_back({endpoint, host, false});
            }
        }
        for (const Watched& entry : watched) {
            descriptors.push_back({entry.descriptor, POLLIN, 0});
        }
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        for (const bool listeners : {true, false}) {
            for (size_t i = 0; i < watched.size(); ++i) {
                if (watched[i].listener != listeners ||
                    (descriptors[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                if (listeners) {
                    watched[i].endpoint->acceptHosts();
                } else {
                    watched[i].endpoint->receiveFrom(watched[i].descriptor);
                }
            }
        }
    }
}

}  // namespace kestro::dongle
