/*
 * Plays the dongle's Wi-Fi module towards the host. handleOutput() parses a report, records it,
 * looks up a handler and a scripted rule, and lets the handler change state under mutex_; the
 * returned Outcome holds the answer and the work that must follow it. deliver() then sends, delays
 * or holds the frames. Joining, leaving and restarting hand back functions that run after mutex_
 * is released, and timer callbacks carry a number so that outdated ones do nothing. TCP and UDP
 * requests go on to the tunnel and the relay. An update's new version waits for the next
 * powerOn().
 */
#include "kestro/dongle/wifi_firmware.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "access_point_block.h"
#include "firmware_image.h"
#include "package_receiver.h"
#include "tcp_tunnel.h"
#include "udp_relay.h"
#include "wifi_frame.h"

namespace kestro::dongle {

namespace wf = wifi_frame;

namespace {

// Error codes of the failure replies that are not the tunnel's (the host only logs them).
constexpr uint32_t kBadRequest = 0x10;
constexpr uint32_t kNoSuchItem = 0x11;
constexpr uint32_t kRefusedByScript = 0xE0;

// Packs both bytes into one number for the switches and maps: family 0x02 with function 0x80 gives
// 0x0280.
constexpr uint16_t keyOf(uint8_t family, uint8_t function) {
    return static_cast<uint16_t>(family << 8 | function);
}

std::string dotted(const Ipv4Address& address) {
    return std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' +
           std::to_string(address[2]) + '.' + std::to_string(address[3]);
}

std::vector<uint8_t> resultOnly(uint8_t result) {
    return {result};
}

// The failure form of the answer to a request: the result byte, and for the requests whose
// failure answer carries one, the error code and what the request named (ports, item name).
std::vector<uint8_t> failurePayload(uint8_t family, uint8_t function,
                                    std::span<const uint8_t> request, uint8_t result,
                                    uint32_t error) {
    wf::PayloadWriter out;
    out.u8(result);
    wf::PayloadReader in(request);
    switch (keyOf(family, function)) {
        case keyOf(wf::kTcpControl, wf::kTcpOpen):
            // The request begins with the server port, the one port known when an open fails.
            out.u32(error).u16(in.u16());
            break;
        case keyOf(wf::kTcpControl, wf::kTcpClose):
        case keyOf(wf::kTcpControl, wf::kTcpWrite): {
            const uint16_t clientPort = in.u16();
            out.u32(error).u16(clientPort).u16(in.u16());
            break;
        }
        case keyOf(wf::kSystem, wf::kSaveGeneralData): {
            const uint8_t nameLength = in.u8();
            // Steps over the data length, which stands between the name length and the name.
            in.u16();
            const std::span<const uint8_t> name = in.bytes(nameLength);
            // If the request is too short for the name it announces, the answer carries an empty
            // name.
            out.u32(error).bytes(in.ok() ? name : std::span<const uint8_t>{});
            break;
        }
        case keyOf(wf::kSystem, wf::kGetGeneralData):
            // The whole request is the item name, so it goes back as it came.
            out.u32(error).bytes(request);
            break;
        case keyOf(wf::kUdpControl, wf::kUdpOpen):
        case keyOf(wf::kUdpControl, wf::kUdpClose):
        case keyOf(wf::kUdpControl, wf::kUdpWrite):
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastOpen):
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastClose):
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastWrite):
            // Four address bytes and two port bytes; a shorter request is returned as far as it
            // goes.
            out.u32(error).bytes(request.first(std::min<size_t>(request.size(), 6)));
            break;
        default:
            break;
    }
    return out.data();
}

void checkSetup(const WifiSetup& setup) {
    auto tooLong = [](const std::optional<AccessPoint>& accessPoint) {
        return accessPoint && (accessPoint->ssid.size() > kMaxAccessPointString ||
                               accessPoint->password.size() > kMaxAccessPointString ||
                               accessPoint->userName.size() > kMaxAccessPointString);
    };
    if (tooLong(setup.accessPoint)) {
        throw std::invalid_argument("access-point strings are at most 255 bytes");
    }
    // One byte of the payload is taken by the result in front of the name.
    if (setup.moduleName.empty() || setup.moduleName.size() > wf::kMaxPayload - 1) {
        throw std::invalid_argument("the Wi-Fi module needs a name that fits a frame");
    }
}

// An item must fit its 10 11 answer: result, name length, data length, name, data.
void checkGeneralData(const std::string& name, const std::vector<uint8_t>& value) {
    // The 4 is one result byte, one name length byte and two data length bytes. The name stops at
    // 255 because its length travels in one byte.
    if (name.empty() || name.size() > 255 || 4 + name.size() + value.size() > wf::kMaxPayload) {
        throw std::invalid_argument("general data item does not fit a frame: " + name);
    }
}

}  // namespace

// What a handler hands back to handleOutput(). A default-made one means that the request is
// neither answered nor followed by anything; a missing payload with `after` set means work without
// an answer.
struct WifiFirmware::Outcome {
    std::optional<std::vector<uint8_t>> payload;  // the answer's payload; none: no answer
    std::function<void()> after;                  // runs once the answer is out
};

// tunnel_ is built from wiring_.send, so wiring_ must be initialised before it, and members are
// initialised in the order of their declaration. A setup that fails the checks below throws
// std::invalid_argument.
WifiFirmware::WifiFirmware(WifiSetup setup, Wiring wiring)
    : wiring_(std::move(wiring)),
      setup_(std::move(setup)),
      image_(std::make_unique<FirmwareImageReceiver>()),
      package_(std::make_unique<PackageReceiver>()),
      tunnel_(std::make_unique<TcpTunnel>(wiring_.send)),
      udp_(std::make_unique<UdpRelay>()) {
    checkSetup(setup_);
    for (const auto& [name, value] : setup_.generalData) {
        checkGeneralData(name, value);
    }
    if (setup_.accessPoint) {
        receiver_ = setup_.accessPoint->receiver;
    }
}

// Defined here, where the types owned through unique_ptr are complete and can be deleted.
WifiFirmware::~WifiFirmware() = default;

// Returns nullptr for a request the module does not know. handleOutput() still counts such a
// request, and an Unplug rule still works on it, but it gets no answer.
WifiFirmware::Handler WifiFirmware::handlerFor(uint8_t family, uint8_t function) {
    switch (keyOf(family, function)) {
        case keyOf(wf::kWifiControl, wf::kGetConnectionState):
            return &WifiFirmware::connectionStateRequest;
        case keyOf(wf::kWifiControl, wf::kJoin):
            return &WifiFirmware::joinRequest;
        case keyOf(wf::kWifiControl, wf::kLeave):
            return &WifiFirmware::leaveRequest;
        case keyOf(wf::kWifiControl, wf::kGetOwnAddress):
            return &WifiFirmware::ownAddressRequest;
        case keyOf(wf::kWifiControl, wf::kSetDefaultAccessPoint):
            return &WifiFirmware::setDefaultAccessPointRequest;
        case keyOf(wf::kWifiControl, wf::kGetDefaultAccessPoint):
            return &WifiFirmware::getDefaultAccessPointRequest;
        case keyOf(wf::kWifiControl, wf::kSetRuntimeAccessPoint):
            return &WifiFirmware::setRuntimeAccessPointRequest;
        case keyOf(wf::kWifiControl, wf::kGetCurrentSsid):
            return &WifiFirmware::currentSsidRequest;
        case keyOf(wf::kWifiControl, wf::kGetScanList):
            return &WifiFirmware::scanListRequest;
        case keyOf(wf::kWifiControl, wf::kSetReceiverAddress):
            return &WifiFirmware::receiverAddressRequest;
        case keyOf(wf::kTcpControl, wf::kTcpOpen):
            return &WifiFirmware::tcpOpenRequest;
        case keyOf(wf::kTcpControl, wf::kTcpClose):
            return &WifiFirmware::tcpCloseRequest;
        case keyOf(wf::kTcpControl, wf::kTcpWrite):
            return &WifiFirmware::tcpWriteRequest;
        case keyOf(wf::kTcpControl, wf::kTcpCloseAll):
            return &WifiFirmware::tcpCloseAllRequest;
        case keyOf(wf::kUdpControl, wf::kUdpOpen):
            return &WifiFirmware::udpOpenRequest;
        case keyOf(wf::kUdpControl, wf::kUdpClose):
            return &WifiFirmware::udpCloseRequest;
        case keyOf(wf::kUdpControl, wf::kUdpWrite):
            return &WifiFirmware::udpWriteRequest;
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastOpen):
            return &WifiFirmware::udpBroadcastOpenRequest;
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastClose):
            return &WifiFirmware::udpBroadcastCloseRequest;
        case keyOf(wf::kUdpControl, wf::kUdpBroadcastWrite):
            return &WifiFirmware::udpBroadcastWriteRequest;
        case keyOf(wf::kSystem, wf::kGetModuleName):
            return &WifiFirmware::moduleNameRequest;
        case keyOf(wf::kSystem, wf::kGetVersion):
            return &WifiFirmware::versionRequest;
        case keyOf(wf::kSystem, wf::kGetMac):
            return &WifiFirmware::macRequest;
        case keyOf(wf::kSystem, wf::kSaveGeneralData):
            return &WifiFirmware::saveGeneralDataRequest;
        case keyOf(wf::kSystem, wf::kGetGeneralData):
            return &WifiFirmware::getGeneralDataRequest;
        case keyOf(wf::kCustom, wf::kDebugOff):
            return &WifiFirmware::debugOffRequest;
        case keyOf(wf::kCustom, wf::kFirmwareChunk):
            return &WifiFirmware::firmwareChunkRequest;
        case keyOf(wf::kPackage, wf::kPackageAnnounce):
            return &WifiFirmware::packageAnnounceRequest;
        case keyOf(wf::kPackage, wf::kPackageBlock):
            return &WifiFirmware::packageBlockRequest;
        default:
            return nullptr;
    }
}

// Works in two stages. Under mutex_ the request is recorded, its rule taken and its handler run;
// after the unlock the answer is encoded and passed to deliver(). Unplugging and the handler's
// follow-up work also wait for the unlock, since they may come back into methods that take mutex_.
void WifiFirmware::handleOutput(std::span<const uint8_t> report) {
    const std::optional<wf::Request> request = wf::readRequest(report);
    if (!request) {
        return;
    }
    const uint16_t key = keyOf(request->family, request->function);
    const Handler handler = handlerFor(request->family, request->function);
    std::optional<ReplyRule> rule;
    Outcome outcome;
    uint64_t holdGeneration = 0;
    {
        std::lock_guard lock(mutex_);
        // Read under the same lock as the rule, so that deliver() can tell whether
        // releaseHeldAnswers() ran in between.
        holdGeneration = holdGeneration_;
        ++requestCounts_[key];
        const std::span<const uint8_t> head =
            request->payload.first(std::min<size_t>(request->payload.size(), 4));
        requestsSeen_.push_back({request->family, request->function, request->payload.size(),
                                 std::vector<uint8_t>(head.begin(), head.end())});
        requestSeen_.notify_all();
        // A silent module still counts and records requests. It returns before takeRule(), so no
        // scripted rule is used up meanwhile.
        if (silent_) {
            return;
        }
        // Taken before the handler is checked, so requests without a handler also count towards a
        // rule's skip and times.
        rule = takeRule(request->family, request->function);
        if (rule && rule->action == ReplyRule::Action::Unplug) {
            // Pulled out as the request arrives: nothing is carried out.
        } else if (handler == nullptr) {
            return;
        } else if (rule && rule->action == ReplyRule::Action::Refuse) {
            // The handler is not called, so a refused request changes no state.
            outcome.payload = failurePayload(request->family, request->function, request->payload,
                                             rule->result, kRefusedByScript);
        } else {
            // Handlers run with mutex_ held and must not lock it themselves. What needs the lock
            // released belongs in the outcome's `after`.
            outcome = (this->*handler)(request->payload);
        }
    }
    if (rule && rule->action == ReplyRule::Action::Unplug) {
        wiring_.unplug();
        return;
    }
    const ReplyRule::Action action = rule ? rule->action : ReplyRule::Action::Answer;
    // Drop loses only the answer: the handler has run, and its follow-up still does. A dropped
    // join request, for example, still starts the join.
    if (!outcome.payload || action == ReplyRule::Action::Drop) {
        if (outcome.after) {
            outcome.after();
        }
        return;
    }
    std::optional<uint32_t> declaredLength;
    if (action == ReplyRule::Action::Malformed) {
        // Declares one byte more than the frame carries: a payload of 1 byte is announced as 2.
        declaredLength = static_cast<uint32_t>(outcome.payload->size() + 1);
    } else if (action == ReplyRule::Action::Oversize) {
        // Announces a length just above the largest payload, while the payload itself stays as it
        // was.
        declaredLength = static_cast<uint32_t>(wf::kMaxPayload + 1);
    }
    std::vector<std::vector<uint8_t>> frames;
    // The rule's extra frames go into the same batch, ahead of the answer, and share its delay or
    // hold.
    if (rule) {
        frames = rule->before;
    }
    frames.push_back(
        wf::encodeReply(request->family, request->function, *outcome.payload, declaredLength));
    deliver(std::move(frames), std::move(outcome.after), rule ? rule->delay : MachineDuration{},
            action == ReplyRule::Action::Hold ? std::optional(holdGeneration) : std::nullopt);
}

// Finds the rule for this request and advances its counters; the caller holds mutex_. With skip 1
// and times 2, the first request gets no rule, the second and third get it, and the third removes
// the script.
std::optional<ReplyRule> WifiFirmware::takeRule(uint8_t family, uint8_t function) {
    auto it = scripts_.find(keyOf(family, function));
    if (it == scripts_.end()) {
        return std::nullopt;
    }
    Script& script = it->second;
    if (script.skipped < script.rule.skip) {
        ++script.skipped;
        return std::nullopt;
    }
    // A copy, because the erase below destroys the entry that `script` refers to.
    const ReplyRule rule = script.rule;
    // With a negative `times` the rule stays until it is replaced, cleared or, for Hold, released.
    if (rule.times >= 0 && ++script.applied >= rule.times) {
        scripts_.erase(it);
    }
    return rule;
}

// Binds the frames and the follow-up into one function, so that `after` runs behind the last frame
// whether they go out now, later or on release. A hold goes before a delay: a held answer's delay
// is not used. Must be called without mutex_.
void WifiFirmware::deliver(std::vector<std::vector<uint8_t>> frames, std::function<void()> after,
                           MachineDuration delay, std::optional<uint64_t> holdGeneration) {
    auto send = [this, frames = std::move(frames), after = std::move(after)] {
        for (const std::vector<uint8_t>& frame : frames) {
            wiring_.send(frame);
        }
        if (after) {
            after();
        }
    };
    if (holdGeneration) {
        // Held unless the answers were released since the rule was taken.
        std::unique_lock lock(mutex_);
        // If the rule was taken at generation 3 and a release has since made it 4, the answer
        // would miss that release and stay behind, so it is sent right away instead.
        if (*holdGeneration == holdGeneration_) {
            heldAnswers_.push_back(std::move(send));
            return;
        }
        // The follow-up may lock mutex_ again, which is not recursive.
        lock.unlock();
        send();
    } else if (delay > MachineDuration::zero()) {
        wiring_.later(delay, std::move(send));
    } else {
        send();
    }
}

// --- connection -------------------------------------------------------------------------------

const AccessPoint* WifiFirmware::joinTarget() const {
    // The runtime access point wins over the default one. The pointer leads into a member, so
    // callers use it, or copy what it points to, while they still hold mutex_.
    if (runtimeAccessPoint_) {
        return &*runtimeAccessPoint_;
    }
    return setup_.accessPoint ? &*setup_.accessPoint : nullptr;
}

// Changes the state at once and returns the part that talks to the host, because the caller holds
// mutex_ here and must run the returned function after releasing it.
std::function<void()> WifiFirmware::leaveNetwork() {
    const bool wasJoined = state_ == kConnected;
    state_ = kDisconnected;
    joined_.reset();
    // Makes a join timer that is still running out of date; completeJoin() compares this number.
    ++joinAttempt_;
    if (!wasJoined) {
        // An empty function rather than a null one, so callers can run the result without a check.
        // The host gets no leave frame for a network it was not on.
        return [] {};
    }
    return [this] {
        // Each open connection is reported closed before the host hears that the network is gone.
        tunnel_->closeAll(true);
        udp_->closeAll();
        wiring_.send(wf::encodeReply(wf::kWifiControl, wf::kLeftNetwork, {}));
    };
}

// Leaves the current network and returns the function that starts the join timer; the caller holds
// mutex_. The join itself happens in completeJoin().
std::function<void()> WifiFirmware::startJoin() {
    std::function<void()> left = leaveNetwork();
    state_ = kConnecting;
    // Read after leaveNetwork() has raised it. If that made it 5 and a later leave makes it 6, the
    // timer still carries 5 and completeJoin() ignores it.
    const uint64_t attempt = joinAttempt_;
    const MachineDuration joinTime = setup_.joinTime;
    return [this, left = std::move(left), attempt, joinTime] {
        // The old network's closing frames go out before the timer starts, so they precede the new
        // join frame.
        left();
        wiring_.later(joinTime, [this, attempt] { completeJoin(attempt); });
    };
}

void WifiFirmware::completeJoin(uint64_t attempt) {
    {
        std::lock_guard lock(mutex_);
        if (attempt != joinAttempt_ || state_ != kConnecting) {
            return;
        }
        // Looked up now and not when the join began, so an access point set during the join time
        // is the one that gets joined.
        const AccessPoint* target = joinTarget();
        // A failed join sends no frame; the host sees it only by asking for the connection state.
        if (!setup_.networkInRange || target == nullptr) {
            state_ = kDisconnected;
            return;
        }
        state_ = kConnected;
        joined_ = *target;
    }
    wiring_.send(wf::encodeReply(wf::kWifiControl, wf::kJoinedNetwork, {}));
}

// Brings the module up with the version left by an update, if there is one. When joinAtPowerOn
// applies, the module is connected at once, without the join time and without a join frame.
void WifiFirmware::powerOn() {
    {
        std::lock_guard lock(mutex_);
        if (pendingVersion_) {
            setup_.version = *std::exchange(pendingVersion_, std::nullopt);
        }
        state_ = kDisconnected;
        // Join timers from before the power-on no longer match.
        ++joinAttempt_;
        const AccessPoint* target = joinTarget();
        if (setup_.joinAtPowerOn && setup_.networkInRange && target != nullptr) {
            state_ = kConnected;
            joined_ = *target;
        }
    }
    // Takes mutex_ itself, so it is called outside the block. It starts the repeated frame again
    // if one is set.
    scheduleUnasked();
}

// Forgets what lives only while powered: the link, the runtime access point, half-received updates
// and held answers. The setup, the last complete image and package, and the pending version stay,
// so an update takes effect at the next powerOn().
void WifiFirmware::powerOff() {
    {
        std::lock_guard lock(mutex_);
        state_ = kDisconnected;
        joined_.reset();
        ++joinAttempt_;
        runtimeAccessPoint_.reset();
        image_->reset();
        *package_ = PackageReceiver();
        heldAnswers_.clear();
        // Ends the running chain of repeated frames. The frame itself is kept, and powerOn()
        // resumes it.
        ++unaskedGeneration_;
    }
    // With the power gone, the host is not told about the closed connections.
    tunnel_->closeAll(false);
    udp_->closeAll();
}

WifiFirmware::Outcome WifiFirmware::connectionStateRequest(std::span<const uint8_t>) {
    return {std::vector<uint8_t>{wf::kSuccess, state_}, nullptr};
}

// Success means that the request was accepted, not that the network is joined; that is reported by
// a later frame. Without a target it fails.
WifiFirmware::Outcome WifiFirmware::joinRequest(std::span<const uint8_t>) {
    const AccessPoint* target = joinTarget();
    if (target == nullptr) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    // Already on the target network, or on the way to one: starting again would drop the open
    // connections or restart the join time.
    if ((state_ == kConnected && joined_ == *target) || state_ == kConnecting) {
        return {resultOnly(wf::kSuccess), nullptr};
    }
    return {resultOnly(wf::kSuccess), startJoin()};
}

// Succeeds even when no network is joined; in that case the answer is not followed by a leave
// frame.
WifiFirmware::Outcome WifiFirmware::leaveRequest(std::span<const uint8_t>) {
    return {resultOnly(wf::kSuccess), leaveNetwork()};
}

WifiFirmware::Outcome WifiFirmware::ownAddressRequest(std::span<const uint8_t>) {
    if (state_ != kConnected) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).bytes(setup_.ownAddress);
    return {out.data(), nullptr};
}

// Replaces the access point kept in the setup, and with it the receiver address. A link that is up
// stays as it is; the new values count from the next join.
WifiFirmware::Outcome WifiFirmware::setDefaultAccessPointRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    std::optional<AccessPoint> accessPoint = readAccessPointBlock(in);
    // An unreadable block, an empty SSID or a receiver address starting with 0 is refused before
    // anything is stored.
    if (!accessPoint || accessPoint->ssid.empty() || accessPoint->receiver[0] == 0) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    // Copied first, because the next line moves the access point away.
    receiver_ = accessPoint->receiver;
    setup_.accessPoint = std::move(accessPoint);
    return {resultOnly(wf::kSuccess), nullptr};
}

WifiFirmware::Outcome WifiFirmware::getDefaultAccessPointRequest(std::span<const uint8_t>) {
    if (!setup_.accessPoint) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess);
    writeAccessPointBlock(out, *setup_.accessPoint);
    return {out.data(), nullptr};
}

// As for the default access point, but the stored value takes precedence in joinTarget() and lasts
// only until powerOff().
WifiFirmware::Outcome WifiFirmware::setRuntimeAccessPointRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    std::optional<AccessPoint> accessPoint = readAccessPointBlock(in);
    if (!accessPoint || accessPoint->ssid.empty() || accessPoint->receiver[0] == 0) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    receiver_ = accessPoint->receiver;
    runtimeAccessPoint_ = std::move(accessPoint);
    return {resultOnly(wf::kSuccess), nullptr};
}

WifiFirmware::Outcome WifiFirmware::currentSsidRequest(std::span<const uint8_t>) {
    // Answers from joined_, the copy made on joining, since the stored access points may have
    // changed after that.
    if (state_ != kConnected || !joined_) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).text(joined_->ssid);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::scanListRequest(std::span<const uint8_t>) {
    wf::PayloadWriter out;
    out.u8(wf::kSuccess);
    // The limit leaves room for the result byte already written.
    writeScanList(out, setup_.scanList, wf::kMaxPayload - 1);
    return {out.data(), nullptr};
}

// Changes the receiver for tunnel connections opened from now on; existing ones are not touched.
WifiFirmware::Outcome WifiFirmware::receiverAddressRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    const std::span<const uint8_t> address = in.bytes(receiver_.size());
    // The length is checked before address[0] is read, and bytes left over also make the request
    // fail.
    if (!in.ok() || !in.atEnd() || address[0] == 0) {
        return {resultOnly(wf::kFailure), nullptr};
    }
    std::copy(address.begin(), address.end(), receiver_.begin());
    // Also kept in the default access point, so reading that back shows the new receiver. A
    // runtime access point is left unchanged.
    if (setup_.accessPoint) {
        setup_.accessPoint->receiver = receiver_;
    }
    return {resultOnly(wf::kSuccess), nullptr};
}

// --- tunnel -----------------------------------------------------------------------------------

WifiFirmware::Outcome WifiFirmware::tcpOpenRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    const uint16_t serverPort = in.u16();
    in.u8();   // whether the host is the client: the dongle always connects out
    in.u16();  // open time-out: a loopback connect ends at once
    auto refuse = [&](uint32_t error) {
        return Outcome{failurePayload(wf::kTcpControl, wf::kTcpOpen, payload, wf::kFailure, error),
                       nullptr};
    };
    // One check after all three reads is enough to catch a request that ended early.
    if (!in.ok()) {
        return refuse(kBadRequest);
    }
    if (state_ != kConnected) {
        return refuse(kTunnelNotJoined);
    }
    // A first byte of 0 counts as no receiver set, which the host sees as unreachable, like an
    // address and port without a loopback mapping.
    const std::optional<uint16_t> loopbackPort =
        receiver_[0] == 0 ? std::nullopt : wiring_.loopbackPortOf(dotted(receiver_), serverPort);
    if (!loopbackPort) {
        return refuse(kTunnelHostUnreachable);
    }
    const TcpTunnel::OpenResult opened = tunnel_->open(serverPort, *loopbackPort);
    if (opened.error != 0) {
        return refuse(opened.error);
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).u8(0).u16(opened.clientPort).u16(serverPort);
    // The reader starts as part of the follow-up: under a Hold or delay rule it waits along with
    // the answer, and under Drop it starts although no answer is sent.
    return {out.data(), [this, clientPort = opened.clientPort] { tunnel_->start(clientPort); }};
}

// Needs no joined network. A connection that the far end closed first gets the failure answer, but
// its resources are released all the same.
WifiFirmware::Outcome WifiFirmware::tcpCloseRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    const uint16_t clientPort = in.u16();
    const uint16_t serverPort = in.u16();
    const uint32_t error = in.ok() ? tunnel_->close(clientPort, serverPort) : kBadRequest;
    if (error != 0) {
        return {failurePayload(wf::kTcpControl, wf::kTcpClose, payload, wf::kFailure, error),
                nullptr};
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).u16(clientPort).u16(serverPort);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::tcpWriteRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    const uint16_t clientPort = in.u16();
    const uint16_t serverPort = in.u16();
    // What follows the two ports is data, without a length of its own. With no data, write() still
    // checks that the connection is open.
    const std::span<const uint8_t> data = in.rest();
    const uint32_t error = in.ok() ? tunnel_->write(clientPort, serverPort, data) : kBadRequest;
    if (error != 0) {
        return {failurePayload(wf::kTcpControl, wf::kTcpWrite, payload, wf::kFailure, error),
                nullptr};
    }
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).u16(clientPort).u16(serverPort);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::tcpCloseAllRequest(std::span<const uint8_t>) {
    // The single answer stands for all connections, so no 02 81 frames are sent.
    tunnel_->closeAll(false);
    return {resultOnly(wf::kSuccess), nullptr};
}

// --- UDP tunnel -------------------------------------------------------------------------------

WifiFirmware::Outcome WifiFirmware::udpOpenRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpOpen, payload);
}

WifiFirmware::Outcome WifiFirmware::udpCloseRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpClose, payload);
}

WifiFirmware::Outcome WifiFirmware::udpWriteRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpWrite, payload);
}

WifiFirmware::Outcome WifiFirmware::udpBroadcastOpenRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpBroadcastOpen, payload);
}

WifiFirmware::Outcome WifiFirmware::udpBroadcastCloseRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpBroadcastClose, payload);
}

WifiFirmware::Outcome WifiFirmware::udpBroadcastWriteRequest(std::span<const uint8_t> payload) {
    return udpRequest(wf::kUdpBroadcastWrite, payload);
}

// Handles all six UDP requests, which differ in kind and operation. The broadcast functions must
// have higher codes than the unicast ones and share their low four bits, since kind and operation
// are derived from just that.
WifiFirmware::Outcome WifiFirmware::udpRequest(uint8_t function, std::span<const uint8_t> payload) {
    const UdpRelay::Kind kind =
        function >= wf::kUdpBroadcastOpen ? UdpRelay::Kind::Broadcast : UdpRelay::Kind::Unicast;
    const uint8_t operation = function & 0x0F;
    wf::PayloadReader in(payload);
    Ipv4Address address{};
    const std::span<const uint8_t> addressBytes = in.bytes(address.size());
    std::copy(addressBytes.begin(), addressBytes.end(), address.begin());
    const uint16_t port = in.u16();
    if (function == wf::kUdpOpen) {
        in.u8();  // the host's flag: this dongle makes no use of it
    }
    // For an open or close nothing more is read, so extra bytes remain and fail the atEnd() check
    // below.
    const std::span<const uint8_t> data = operation == wf::kUdpWrite ? in.rest() : in.bytes(0);
    auto answer = [&](uint32_t error) {
        return Outcome{
            error == 0 ? resultOnly(wf::kSuccess)
                       : failurePayload(wf::kUdpControl, function, payload, wf::kFailure, error),
            nullptr};
    };
    if (!in.ok() || !in.atEnd() || (operation == wf::kUdpWrite && data.empty())) {
        return answer(kBadRequest);
    }
    // Comes before the join check, so a close without a network reports whether the pair was open
    // instead of kTunnelNotJoined.
    if (operation == wf::kUdpClose) {
        return answer(udp_->close(kind, address, port));
    }
    if (state_ != kConnected) {
        return answer(kTunnelNotJoined);
    }
    // A write goes to the socket made by the open; the loopback mapping is not looked up again.
    if (operation == wf::kUdpWrite) {
        return answer(udp_->send(kind, address, port, data));
    }
    const std::optional<uint16_t> loopbackPort = wiring_.loopbackPortOf(dotted(address), port);
    if (!loopbackPort) {
        return answer(kTunnelHostUnreachable);
    }
    return answer(udp_->open(kind, address, port, *loopbackPort));
}

// --- system -----------------------------------------------------------------------------------

WifiFirmware::Outcome WifiFirmware::moduleNameRequest(std::span<const uint8_t>) {
    wf::PayloadWriter out;
    // The name fits because checkSetup() limits it to one byte less than the payload.
    out.u8(wf::kSuccess).text(setup_.moduleName);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::versionRequest(std::span<const uint8_t>) {
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).bytes(setup_.version);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::macRequest(std::span<const uint8_t>) {
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).bytes(setup_.mac.value_or(MacAddress{}));
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::saveGeneralDataRequest(std::span<const uint8_t> payload) {
    wf::PayloadReader in(payload);
    const uint8_t nameLength = in.u8();
    const uint16_t dataLength = in.u16();
    const std::span<const uint8_t> name = in.bytes(nameLength);
    const std::span<const uint8_t> data = in.bytes(dataLength);
    // The lengths must account for the whole request: a name of 3 bytes with 5 bytes of data makes
    // 3 + 3 + 5 = 11 bytes, no more and no fewer. An item without a name is refused, while empty
    // data is stored.
    if (!in.ok() || !in.atEnd() || nameLength == 0) {
        return {
            failurePayload(wf::kSystem, wf::kSaveGeneralData, payload, wf::kFailure, kBadRequest),
            nullptr};
    }
    // An item of the same name is overwritten.
    setup_.generalData[std::string(name.begin(), name.end())].assign(data.begin(), data.end());
    wf::PayloadWriter out;
    out.u8(wf::kSuccess).bytes(name);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::getGeneralDataRequest(std::span<const uint8_t> payload) {
    // The request is nothing but the name, so no length has to be read.
    auto it = setup_.generalData.find(std::string(payload.begin(), payload.end()));
    if (it == setup_.generalData.end()) {
        return {
            failurePayload(wf::kSystem, wf::kGetGeneralData, payload, wf::kFailure, kNoSuchItem),
            nullptr};
    }
    const std::vector<uint8_t>& value = it->second;
    wf::PayloadWriter out;
    // The name's length fits its byte: saved names arrived with a one-byte length, and
    // checkGeneralData() holds the others to 255.
    out.u8(wf::kSuccess)
        .u8(static_cast<uint8_t>(payload.size()))
        .u16(static_cast<uint16_t>(value.size()))
        .bytes(payload)
        .bytes(value);
    return {out.data(), nullptr};
}

WifiFirmware::Outcome WifiFirmware::debugOffRequest(std::span<const uint8_t>) {
    return {resultOnly(wf::kSuccess), nullptr};
}

// Chunks are not answered: the host streams them without reading, and answers it never reads
// would pile up in its queue. A complete image restarts the dongle.
WifiFirmware::Outcome WifiFirmware::firmwareChunkRequest(std::span<const uint8_t> payload) {
    // While the image is incomplete, the empty outcome leaves the chunk unanswered.
    if (image_->add(payload) != FirmwareImageReceiver::Progress::Complete) {
        return {};
    }
    lastImage_ = image_->takeImage();
    // A version chosen in the setup goes before the one named in the image. Either one is only
    // pending here; versionRequest() reports the old version until powerOn().
    pendingVersion_ = setup_.versionAfterUpdate;
    if (!pendingVersion_) {
        pendingVersion_ = versionNamedBy(lastImage_);
    }
    return {std::nullopt, [this] { wiring_.restart(); }};
}

// Like firmware chunks, package frames are not answered.
WifiFirmware::Outcome WifiFirmware::packageAnnounceRequest(std::span<const uint8_t> payload) {
    package_->announce(payload);
    return {};
}

// Collects blocks until the package is complete, then checks its content before asking for a
// restart.
WifiFirmware::Outcome WifiFirmware::packageBlockRequest(std::span<const uint8_t> payload) {
    if (package_->add(payload) != PackageReceiver::Progress::Complete) {
        return {};
    }
    lastPackage_ = package_->takePackage();
    // Read after takePackage(), so the announcement has to outlast the taking of the package.
    const PackageReceiver::Announcement& announcement = *package_->announcement();
    // The zip must have an entry below the folder of the first announced name and one below inf/.
    // Otherwise there is no restart and no new version, though lastPackage_ keeps the bytes.
    if (!zipHoldsEntryStartingWith(lastPackage_, announcement.names[0] + "/") ||
        !zipHoldsEntryStartingWith(lastPackage_, "inf/")) {
        return {};
    }
    // A package without a firmware update still restarts the dongle, with its version unchanged.
    if (announcement.updateFirmware) {
        pendingVersion_ = setup_.versionAfterUpdate.value_or(announcement.firmwareVersion);
    }
    return {std::nullopt, [this] { wiring_.restart(); }};
}

// --- what the module holds --------------------------------------------------------------------

uint8_t WifiFirmware::connectionState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<AccessPoint> WifiFirmware::accessPoint() const {
    std::lock_guard lock(mutex_);
    return setup_.accessPoint;
}

std::optional<AccessPoint> WifiFirmware::runtimeAccessPoint() const {
    std::lock_guard lock(mutex_);
    return runtimeAccessPoint_;
}

Ipv4Address WifiFirmware::receiverAddress() const {
    std::lock_guard lock(mutex_);
    return receiver_;
}

FirmwareVersion WifiFirmware::version() const {
    std::lock_guard lock(mutex_);
    return setup_.version;
}

std::optional<std::vector<uint8_t>> WifiFirmware::generalData(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = setup_.generalData.find(name);
    return it == setup_.generalData.end() ? std::nullopt : std::optional(it->second);
}

// The tunnel guards this with its own lock. Counting also releases connections whose far end has
// closed, so they are not included.
size_t WifiFirmware::openConnections() const {
    return tunnel_->count();
}

size_t WifiFirmware::openUdpPorts() const {
    return udp_->count();
}

std::vector<uint8_t> WifiFirmware::lastFirmwareImage() const {
    std::lock_guard lock(mutex_);
    return lastImage_;
}

std::vector<uint8_t> WifiFirmware::lastPackage() const {
    std::lock_guard lock(mutex_);
    return lastPackage_;
}

size_t WifiFirmware::requestCount(uint8_t family, uint8_t function) const {
    std::lock_guard lock(mutex_);
    auto it = requestCounts_.find(keyOf(family, function));
    return it == requestCounts_.end() ? 0 : it->second;
}

// Compares with the running total, not with requests since the call: if two have been seen,
// waiting for 3 needs one more. Returns false on time-out. Since handleOutput() keeps mutex_ until
// the handler is done, its state changes are visible here, but the answer may not be out yet.
bool WifiFirmware::waitForRequests(uint8_t family, uint8_t function, size_t count,
                                   std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return requestSeen_.wait_for(lock, timeout, [&] {
        auto it = requestCounts_.find(keyOf(family, function));
        return it != requestCounts_.end() && it->second >= count;
    });
}

std::vector<SeenRequest> WifiFirmware::requestsSeen() const {
    std::lock_guard lock(mutex_);
    return requestsSeen_;
}

// --- scripting --------------------------------------------------------------------------------

void WifiFirmware::setScanList(std::vector<ScanEntry> entries) {
    std::lock_guard lock(mutex_);
    setup_.scanList = std::move(entries);
}

// Neither drops a link nor starts a join; the flag is looked at when a join completes and at
// power-on.
void WifiFirmware::setNetworkInRange(bool inRange) {
    std::lock_guard lock(mutex_);
    setup_.networkInRange = inRange;
}

void WifiFirmware::setGeneralData(const std::string& name, std::vector<uint8_t> value) {
    // Checked before anything is stored, so a refused value leaves the old item in place.
    checkGeneralData(name, value);
    std::lock_guard lock(mutex_);
    setup_.generalData[name] = std::move(value);
}

// Takes effect at once, but a pending update version replaces it at the next powerOn().
void WifiFirmware::setVersion(FirmwareVersion version) {
    std::lock_guard lock(mutex_);
    setup_.version = version;
}

void WifiFirmware::setVersionAfterUpdate(FirmwareVersion version) {
    std::lock_guard lock(mutex_);
    setup_.versionAfterUpdate = version;
}

void WifiFirmware::dropLink() {
    std::function<void()> tellHost;
    {
        std::lock_guard lock(mutex_);
        tellHost = leaveNetwork();
    }
    // Runs after the unlock, as leaveNetwork() requires.
    tellHost();
}

// Joins immediately, without the join time and regardless of networkInRange. Does nothing without
// a target or when already connected.
void WifiFirmware::restoreLink() {
    {
        std::lock_guard lock(mutex_);
        const AccessPoint* target = joinTarget();
        if (target == nullptr || state_ == kConnected) {
            return;
        }
        // Cancels a timed join in progress, which would otherwise compete with this one.
        ++joinAttempt_;
        state_ = kConnected;
        joined_ = *target;
    }
    wiring_.send(wf::encodeReply(wf::kWifiControl, wf::kJoinedNetwork, {}));
}

void WifiFirmware::script(uint8_t family, uint8_t function, ReplyRule rule) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier rule for the same request and starts its skip and times counters from
    // zero.
    scripts_[keyOf(family, function)] = Script{rule};
}

void WifiFirmware::clearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

// Sends the held answers in the order they were held and returns to normal answering. Raising the
// generation covers an answer whose Hold rule is taken but which has not reached deliver() yet,
// and erasing the Hold rules keeps later requests from being held.
void WifiFirmware::releaseHeldAnswers() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(mutex_);
        held.swap(heldAnswers_);
        ++holdGeneration_;
        std::erase_if(scripts_, [](const auto& entry) {
            return entry.second.rule.action == ReplyRule::Action::Hold;
        });
    }
    // Run from the local list after the unlock, because an answer's follow-up may need mutex_.
    for (const std::function<void()>& send : held) {
        send();
    }
}

void WifiFirmware::setSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void WifiFirmware::unplugAfterTunnelBytes(uint64_t bytes) {
    // The callback runs on the reader thread that relayed the last counted chunk.
    tunnel_->setRelayLimit(bytes, [this] { wiring_.unplug(); });
}

void WifiFirmware::waitForHostReader(size_t reports) {
    tunnel_->hostReadWindow().setLimit(reports);
}

void WifiFirmware::tunnelBytesTaken(uint64_t bytes) {
    tunnel_->hostReadWindow().taken(bytes);
}

void WifiFirmware::sendFrame(std::span<const uint8_t> frame) {
    wiring_.send(frame);
}

// Sets the frame to send over and over; an empty frame stops the repetition. The first one goes
// out after one interval, not at once.
void WifiFirmware::repeatUnasked(std::vector<uint8_t> frame, MachineDuration interval) {
    {
        std::lock_guard lock(mutex_);
        unaskedFrame_ = std::move(frame);
        // A frame per millisecond at the most: the timer thread must get to other work.
        unaskedInterval_ = std::max<MachineDuration>(interval, std::chrono::milliseconds(1));
    }
    scheduleUnasked();
}

void WifiFirmware::scheduleUnasked() {
    uint64_t generation = 0;
    MachineDuration interval{};
    {
        std::lock_guard lock(mutex_);
        // Raised before the check for an empty frame, so an earlier chain of timers ends in either
        // case.
        generation = ++unaskedGeneration_;
        if (unaskedFrame_.empty()) {
            return;
        }
        interval = unaskedInterval_;
    }
    wiring_.later(interval, [this, generation] { sendUnasked(generation); });
}

void WifiFirmware::sendUnasked(uint64_t generation) {
    std::vector<uint8_t> frame;
    MachineDuration interval{};
    {
        std::lock_guard lock(mutex_);
        // A newer schedule or a power-off has replaced this chain. Without the check, each call of
        // repeatUnasked() would add another chain beside the old ones.
        if (generation != unaskedGeneration_) {
            return;
        }
        frame = unaskedFrame_;
        interval = unaskedInterval_;
    }
    wiring_.send(frame);
    // Books the next round with the same number, after this frame is sent, so the chain goes on
    // until the generation changes.
    wiring_.later(interval, [this, generation] { sendUnasked(generation); });
}

}  // namespace kestro::dongle
