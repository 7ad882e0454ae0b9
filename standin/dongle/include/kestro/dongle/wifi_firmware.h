// The Wi-Fi module of the dongle stand-in: answers the host's Wi-Fi frames as the dongle's
// firmware does (connection state, access-point settings, scan list, receiver address, general
// data, identity, firmware chunks, TCP and UDP tunnel to loopback) and can be scripted to
// misbehave.
//
// Every request that has an answer is answered by one frame of the same family and function with
// the result in byte 8; requests the module does not know are counted and left unanswered.
// Thread-safe: the transport calls handleOutput() on its I/O thread, tests call the rest from
// any thread.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestro::dongle {

// Time as the simulated machine counts it; the dongle turns it into host time by the machine's
// time factor.
using MachineDuration = std::chrono::nanoseconds;
using Ipv4Address = std::array<uint8_t, 4>;
using FirmwareVersion = std::array<uint8_t, 4>;
using MacAddress = std::array<uint8_t, 6>;

// Connection states as the module reports them.
inline constexpr uint8_t kDisconnected = 0;
inline constexpr uint8_t kConnected = 1;
inline constexpr uint8_t kConnecting = 2;

// Access-point settings as the module keeps them.
struct AccessPoint {
    std::string ssid;
    std::string password;
    std::string userName;  // 802.1X user name
    Ipv4Address receiver{};
    uint8_t securityMode = 0;
    uint8_t mode8021x = 0;

    bool operator==(const AccessPoint&) const = default;
};

// One network of the scan list.
struct ScanEntry {
    uint8_t strength = 0;
    uint8_t securityMode = 0;
    std::string ssid;
};

// The module's state when the dongle is plugged in for the first time.
struct WifiSetup {
    std::string moduleName;  // empty: chosen by the device's product id
    FirmwareVersion version{1, 0, 2, 9};
    std::optional<MacAddress> mac;           // none: derived from the device
    std::optional<AccessPoint> accessPoint;  // the stored (default) access-point settings
    bool joinAtPowerOn = true;   // with stored settings (and the network in range): joined at plug
    bool networkInRange = true;  // false: joins start but never complete
    std::vector<ScanEntry> scanList;
    std::map<std::string, std::vector<uint8_t>> generalData;
    Ipv4Address ownAddress{192, 168, 43, 100};  // the dongle's address in its network
    MachineDuration joinTime = std::chrono::milliseconds(300);
    MachineDuration restartTime = std::chrono::seconds(1);  // after a firmware image
    // The version reported after a complete firmware image, or after a package that carries the
    // firmware (a dongle whose update did not take); none: read from the image when it starts
    // with "version=a.b.c.d", the package's announced version, else the version stays.
    std::optional<FirmwareVersion> versionAfterUpdate;
};

// What the module does with requests of one family and function.
//   Answer     carries the request out and answers it (after `delay`)
//   Drop       carries the request out and sends no answer
//   Refuse     does not carry the request out; answers with its failure form and `result`
//   Malformed  carries it out; the answer's length field is one more than its payload
//   Oversize   carries it out; the answer's length field claims more than a frame holds
//   Unplug     the dongle is pulled out as the request arrives
//   Hold       carries it out; the answer waits until releaseHeldAnswers()
// The rule lets `skip` matching requests pass untouched first, then applies to `times` of them
// (-1: to all that follow). Frames in `before` go out unasked just ahead of each answer, as a
// module busy reporting its own state may send them.
struct ReplyRule {
    enum class Action { Answer, Drop, Refuse, Malformed, Oversize, Unplug, Hold };
    Action action = Action::Answer;
    uint8_t result = 1;
    MachineDuration delay{};
    int skip = 0;
    int times = -1;
    std::vector<std::vector<uint8_t>> before;
};

// One request as the module received it, in arrival order.
struct SeenRequest {
    uint8_t family = 0;
    uint8_t function = 0;
    size_t payloadLength = 0;
    std::vector<uint8_t> head;  // the first (up to) four payload bytes: the ports of a TCP request
};

class TcpTunnel;
class UdpRelay;
class FirmwareImageReceiver;
class PackageReceiver;

class WifiFirmware {
  public:
    // How the module reaches the rest of the dongle.
    struct Wiring {
        // Sends one input report to the hosts.
        std::function<void(std::span<const uint8_t>)> send;
        // Runs `task` after `delay` of machine time on the dongle's timer thread.
        std::function<void(MachineDuration delay, std::function<void()> task)> later;
        // The loopback port behind a receiver's port; none when the host is unreachable.
        std::function<std::optional<uint16_t>(const std::string& address, uint16_t port)>
            loopbackPortOf;
        // Pull the dongle out; restart it (out, restart time, in). Both return at once (the
        // dongle's timer thread does the work) and are called without the module's lock held.
        std::function<void()> unplug;
        std::function<void()> restart;
    };

    WifiFirmware(WifiSetup setup, Wiring wiring);
    ~WifiFirmware();
    WifiFirmware(const WifiFirmware&) = delete;
    WifiFirmware& operator=(const WifiFirmware&) = delete;

    // Transport side.
    void handleOutput(std::span<const uint8_t> report);
    void powerOn();   // plugged in: joins the stored network when set up to
    void powerOff();  // pulled out: connections and half-received images are gone

    // What the module holds.
    uint8_t connectionState() const;
    std::optional<AccessPoint> accessPoint() const;
    std::optional<AccessPoint> runtimeAccessPoint() const;
    Ipv4Address receiverAddress() const;
    FirmwareVersion version() const;
    std::optional<std::vector<uint8_t>> generalData(const std::string& name) const;
    size_t openConnections() const;
    size_t openUdpPorts() const;  // unicast and broadcast pairs the host has open
    std::vector<uint8_t> lastFirmwareImage() const;  // the last complete image
    // The last complete application package (family 0x20), kept whether or not the dongle took
    // it: it takes one that holds the announced application folder and "inf/", switches to the
    // announced firmware version when told to, and restarts.
    std::vector<uint8_t> lastPackage() const;

    // Requests seen so far (also those the module left unanswered or refused).
    size_t requestCount(uint8_t family, uint8_t function) const;
    bool waitForRequests(uint8_t family, uint8_t function, size_t count,
                         std::chrono::milliseconds timeout) const;
    std::vector<SeenRequest> requestsSeen() const;

    // Scripting.
    void setScanList(std::vector<ScanEntry> entries);
    void setNetworkInRange(bool inRange);
    void setGeneralData(const std::string& name, std::vector<uint8_t> value);
    void setVersion(FirmwareVersion version);
    void setVersionAfterUpdate(FirmwareVersion version);
    // The network goes away: tunnel connections end (02 81 each), then 01 80.
    void dropLink();
    // The network is back: the module joins its settings again at once (01 81).
    void restoreLink();
    void script(uint8_t family, uint8_t function, ReplyRule rule);
    void clearScripts();
    // Sends the answers that Hold rules kept back, in the order of their requests, and ends
    // those rules: later requests are answered at once.
    void releaseHeldAnswers();
    // A silent module takes requests and neither carries them out nor answers them.
    void setSilent(bool silent);
    // Pulls the dongle out once the tunnel has relayed `bytes` more bytes to the host.
    void unplugAfterTunnelBytes(uint64_t bytes);
    // For tests of what the tunnel carries rather than how fast: a report of relayed bytes goes
    // to the host only while fewer than `reports` earlier ones carry bytes the host has not
    // taken yet (as told by tunnelBytesTaken), so a reader that a busy machine holds up never
    // overflows the host's input queue. 0 (the default): the tunnel relays as a real dongle
    // does, whether the host keeps up or not.
    void waitForHostReader(size_t reports);
    void tunnelBytesTaken(uint64_t bytes);
    // Sends any bytes as a Wi-Fi input report (unsolicited or broken frames).
    void sendFrame(std::span<const uint8_t> frame);
    // Sends `frame` unasked every `interval` of machine time while the dongle is plugged in
    // (again after each plug-in), as a module that keeps reporting its state does; an empty frame
    // stops it.
    void repeatUnasked(std::vector<uint8_t> frame, MachineDuration interval);

  private:
    struct Outcome;
    struct Script {
        ReplyRule rule;
        int skipped = 0;
        int applied = 0;
    };
    using Handler = Outcome (WifiFirmware::*)(std::span<const uint8_t> payload);

    static Handler handlerFor(uint8_t family, uint8_t function);
    std::optional<ReplyRule> takeRule(uint8_t family, uint8_t function);
    // Sends `frames` in order, then runs `after`.
    void deliver(std::vector<std::vector<uint8_t>> frames, std::function<void()> after,
                 MachineDuration delay, std::optional<uint64_t> holdGeneration);

    Outcome connectionStateRequest(std::span<const uint8_t> payload);
    Outcome joinRequest(std::span<const uint8_t> payload);
    Outcome leaveRequest(std::span<const uint8_t> payload);
    Outcome ownAddressRequest(std::span<const uint8_t> payload);
    Outcome setDefaultAccessPointRequest(std::span<const uint8_t> payload);
    Outcome getDefaultAccessPointRequest(std::span<const uint8_t> payload);
    Outcome setRuntimeAccessPointRequest(std::span<const uint8_t> payload);
    Outcome currentSsidRequest(std::span<const uint8_t> payload);
    Outcome scanListRequest(std::span<const uint8_t> payload);
    Outcome receiverAddressRequest(std::span<const uint8_t> payload);
    Outcome tcpOpenRequest(std::span<const uint8_t> payload);
    Outcome tcpCloseRequest(std::span<const uint8_t> payload);
    Outcome tcpWriteRequest(std::span<const uint8_t> payload);
    Outcome tcpCloseAllRequest(std::span<const uint8_t> payload);
    Outcome udpOpenRequest(std::span<const uint8_t> payload);
    Outcome udpCloseRequest(std::span<const uint8_t> payload);
    Outcome udpWriteRequest(std::span<const uint8_t> payload);
    Outcome udpBroadcastOpenRequest(std::span<const uint8_t> payload);
    Outcome udpBroadcastCloseRequest(std::span<const uint8_t> payload);
    Outcome udpBroadcastWriteRequest(std::span<const uint8_t> payload);
    // The six above: open, close or write (the function's low digit) of a unicast or broadcast
    // pair.
    Outcome udpRequest(uint8_t function, std::span<const uint8_t> payload);
    Outcome moduleNameRequest(std::span<const uint8_t> payload);
    Outcome versionRequest(std::span<const uint8_t> payload);
    Outcome macRequest(std::span<const uint8_t> payload);
    Outcome saveGeneralDataRequest(std::span<const uint8_t> payload);
    Outcome getGeneralDataRequest(std::span<const uint8_t> payload);
    Outcome debugOffRequest(std::span<const uint8_t> payload);
    Outcome firmwareChunkRequest(std::span<const uint8_t> payload);
    Outcome packageAnnounceRequest(std::span<const uint8_t> payload);
    Outcome packageBlockRequest(std::span<const uint8_t> payload);

    // Connection changes, with the lock held; the returned task sends what the host is told.
    std::function<void()> startJoin();
    std::function<void()> leaveNetwork();
    void completeJoin(uint64_t attempt);
    // Sends the repeated unasked frame of `generation` and schedules the next one.
    void sendUnasked(uint64_t generation);
    void scheduleUnasked();
    const AccessPoint* joinTarget() const;

    const Wiring wiring_;
    mutable std::mutex mutex_;
    mutable std::condition_variable requestSeen_;
    WifiSetup setup_;  // identity, settings and behaviour as they stand now
    std::optional<AccessPoint> runtimeAccessPoint_;
    Ipv4Address receiver_{};
    uint8_t state_ = kDisconnected;
    std::optional<AccessPoint> joined_;  // the settings the current connection was made with
    uint64_t joinAttempt_ = 0;           // a join completes only if no other began meanwhile
    std::optional<FirmwareVersion> pendingVersion_;
    std::vector<uint8_t> lastImage_;
    std::vector<uint8_t> lastPackage_;
    std::vector<uint8_t> unaskedFrame_;
    MachineDuration unaskedInterval_{};
    uint64_t unaskedGeneration_ = 0;  // a plug, unplug or new frame ends the repeats before it
    bool silent_ = false;
    std::map<uint16_t, Script> scripts_;
    std::vector<std::function<void()>> heldAnswers_;  // sends of answers kept back by Hold
    uint64_t holdGeneration_ = 0;                     // releases so far
    std::map<uint16_t, size_t> requestCounts_;
    std::vector<SeenRequest> requestsSeen_;
    std::unique_ptr<FirmwareImageReceiver> image_;
    std::unique_ptr<PackageReceiver> package_;
    std::unique_ptr<TcpTunnel> tunnel_;
    std::unique_ptr<UdpRelay> udp_;
};

}  // namespace kestro::dongle
