// One HID interface of a dongle stand-in, served on a local SOCK_SEQPACKET socket: every
// message is one report, report id byte first. Hosts connect when they open the interface; each
// connected host gets every input report, as each open handle does on a real device.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace kestro::dongle {

class HidEndpoint {
  public:
    // Called on the dongle's I/O thread for every output report a host writes.
    using OutputHandler = std::function<void(std::span<const uint8_t> report)>;

    HidEndpoint(std::filesystem::path socketPath, uint32_t reportLength, OutputHandler onOutput);
    ~HidEndpoint();
    HidEndpoint(const HidEndpoint&) = delete;
    HidEndpoint& operator=(const HidEndpoint&) = delete;

    // Starts listening; throws std::system_error when the socket cannot be made.
    void open();
    // Stops listening and drops every host connection: pending and later reads of the hosts
    // fail as a removed device's do.
    void close();

    // Sends one input report to every connected host; a report shorter than the interface's
    // report length is padded with zeros. Returns the number of hosts that got it.
    int sendInput(std::span<const uint8_t> report);

    uint32_t reportLength() const { return reportLength_; }

    // Waits until at least `count` hosts have the interface open; false on time-out.
    bool waitForHosts(size_t count, std::chrono::milliseconds timeout);

    // Used by the I/O loop of the dongle.
    int listenDescriptor() const { return listener_; }
    std::vector<int> hostDescriptors() const;
    void acceptHost();
    // Reads one report from a host; false when the host went away (its connection is closed).
    bool receiveFrom(int host);

  private:
    void dropHost(int host);

    const std::filesystem::path socketPath_;
    const uint32_t reportLength_;
    const OutputHandler onOutput_;
    int listener_ = -1;
    mutable std::mutex hostsMutex_;
    std::condition_variable hostsChanged_;
    std::vector<int> hosts_;
};

}  // namespace kestro::dongle
