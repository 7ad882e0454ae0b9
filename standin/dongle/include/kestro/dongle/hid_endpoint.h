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
#include <thread>
#include <vector>

#include "kestro/dongle/link_schedule.h"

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
    // report length is padded with zeros. Returns the number of hosts that got it. Reports leave
    // no faster than the USB link carries them (see setPaced).
    int sendInput(std::span<const uint8_t> report);

    // A real dongle's interrupt endpoints carry one report per polling interval in each
    // direction (a microframe of 125 us for the high-speed Wi-Fi interface, a 1 ms frame for the
    // keypad), so a host reader that keeps up with the link never sees its input queue overflow,
    // and output reports are taken no faster. Unpaced, reports go as fast as the sockets take
    // them: for measuring what the host side can carry.
    void setPaced(bool paced);

    uint32_t reportLength() const { return reportLength_; }

    // Waits until at least `count` hosts have the interface open; false on time-out.
    bool waitForHosts(size_t count, std::chrono::milliseconds timeout);
    // Waits until no host has the interface open any more, each one's reports before its close
    // taken and handed on; false on time-out.
    bool waitUntilHostsLeft(std::chrono::milliseconds timeout);
    // Waits until every connected host has taken every report sent to it off its connection
    // (into its own input queue or a read); false on time-out.
    bool waitUntilHostsTookAll(std::chrono::milliseconds timeout) const;

    // Used by the I/O loop of the dongle.
    int listenDescriptor() const { return listener_; }
    // Marks the calling thread as an I/O loop that accepts every waiting host before it reads
    // any report: reports sent from it in answer to what it read reach every host that had the
    // interface open by then without a look at the listener. Other threads look at the listener
    // before each report, as a host may have opened the interface just before.
    static void acceptsHostsBeforeReportsOnThisThread();
    std::vector<int> hostDescriptors() const;
    // Takes every host connection that is waiting.
    void acceptHosts();
    // Reads one report from a host; false when the host went away (its connection is closed).
    bool receiveFrom(int host);

  private:
    // Whether a host connection waits to be accepted.
    bool hostsWaiting() const;
    void dropHost(int host);
    // One direction of the link: its schedule, and the thread that sent its last report with
    // the number of times that thread had waited for something then.
    struct LinkDirection {
        LinkSchedule schedule;
        std::thread::id lastSender;
        long lastSenderWaits = 0;
    };
    // Waits for the slot of the next report in one direction of the link.
    void waitForLinkSlot(LinkDirection& link);

    const std::filesystem::path socketPath_;
    const uint32_t reportLength_;
    const OutputHandler onOutput_;
    int listener_ = -1;
    std::mutex pacingMutex_;
    std::chrono::steady_clock::duration reportInterval_;
    LinkDirection input_;   // under pacingMutex_
    LinkDirection output_;  // under pacingMutex_
    mutable std::mutex hostsMutex_;
    std::condition_variable hostsChanged_;
    std::vector<int> hosts_;
    std::vector<uint8_t> outgoing_;  // the report being sent, padded; under hostsMutex_
};

}  // namespace kestro::dongle
