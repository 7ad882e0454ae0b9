/*
 * Carries reports between a HID interface's socket and its callers. The first open() connects and
 * starts a reader thread; the reader puts one report at a time into `arrived_`, signals the run
 * loops and waits until deliverReport() has counted it. Output goes the other way, straight from
 * the calling thread in setReport(). `mutex_` guards the state shared by these threads and is
 * released before the input callback, the removal announcement and the send, so these can overlap
 * with other calls on the device. The C functions at the end only forward to the object.
 */
#include "hid_device.h"

#include <IOKit/hid/IOHIDDevice.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "hid_inspection.h"
#include "hid_properties.h"
#include "hid_registry.h"
#include "kestro/machine/local_socket_address.h"
#include "kestro/machine/machine_clock.h"

namespace kestro::iokit {

namespace {

// A report the dongle does not take within this machine time fails with kIOReturnTimeout.
constexpr std::chrono::seconds kSendTimeout{5};

// A missing key yields 0, as does a number that cannot be read into the preset `value`.
uint32_t numberProperty(CFDictionaryRef properties, const char* key) {
    SInt32 value = 0;
    const auto* number =
        static_cast<CFNumberRef>(CFDictionaryGetValue(properties, kestroCFStringMakeConstant(key)));
    if (number != nullptr) {
        CFNumberGetValue(number, kCFNumberSInt32Type, &value);
    }
    return static_cast<uint32_t>(value);
}

// A connected socket to the interface, or -1.
int connectTo(const std::filesystem::path& path) {
    const machine::LocalSocketAddress address(path);
    if (!address.usable()) {
        return -1;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    // The limit is given in machine time, but the socket counts host time. If toHost() made 2.5 s
    // of it, the count of 2500000 would split into 2 s and 500000 us.
    const auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(
        machine::MachineClock::toHost(kSendTimeout));
    const timeval sendTimeout{static_cast<time_t>(timeout.count() / 1000000),
                              static_cast<suseconds_t>(timeout.count() % 1000000)};
    if (::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout) != 0 ||
        ::connect(descriptor, address.get(), address.length()) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// One key and value of a matching dictionary; a device without them does not match.
struct MatchState {
    const HidDevice* device;
    bool matches;
};

// CFDictionaryApplyFunction visits every entry and cannot be stopped early, so `matches` is only
// ever cleared here: one differing entry decides. An empty dictionary leaves it true.
void matchOne(const void* key, const void* value, void* context) {
    auto* state = static_cast<MatchState*>(context);
    const CFTypeRef own = state->device->property(static_cast<CFStringRef>(key));
    if (own == nullptr || !CFEqual(own, value)) {
        state->matches = false;
    }
}

}  // namespace

CFTypeID HidDevice::typeId() {
    static const CFTypeID id = cf::registerType();
    return id;
}

// The lengths are read out of `properties_`, so that member must stay declared before them in the
// class.
HidDevice::HidDevice(const machine::Node& node, std::filesystem::path socketPath)
    : Object(typeId()),
      properties_(copyHidProperties(node)),
      socketPath_(std::move(socketPath)),
      inputReportLength_(numberProperty(properties_, kIOHIDMaxInputReportSizeKey)),
      outputReportLength_(numberProperty(properties_, kIOHIDMaxOutputReportSizeKey)),
      attachment_(self(), [this] { deliverReport(); }) {}

HidDevice::~HidDevice() {
    // The reader holds a reference, so it has ended; the socket may still be open when the
    // device was removed and never closed.
    if (socket_ >= 0) {
        ::close(socket_);
    }
    CFRelease(properties_);
}

CFTypeRef HidDevice::property(CFStringRef key) const {
    return CFDictionaryGetValue(properties_, key);
}

bool HidDevice::matches(CFDictionaryRef matching) const {
    if (matching == nullptr) {
        return true;
    }
    MatchState state{this, true};
    CFDictionaryApplyFunction(matching, matchOne, &state);
    return state.matches;
}

bool HidDevice::removed() const {
    std::lock_guard lock(mutex_);
    return removed_;
}

IOReturn HidDevice::open() {
    std::lock_guard lock(mutex_);
    // Tested before the open count, so a removed device refuses further opens even while earlier
    // ones are not yet closed.
    if (removed_) {
        return kIOReturnNotAttached;
    }
    // Later opens share the first connection and its reader; each needs its own close().
    if (openCount_ > 0) {
        ++openCount_;
        return kIOReturnSuccess;
    }
    const int descriptor = connectTo(socketPath_);
    if (descriptor < 0) {
        return kIOReturnNoDevice;
    }
    socket_ = descriptor;
    openCount_ = 1;
    readerRunning_ = true;
    CFRetain(self());  // given back by the reader when it ends
    std::thread([this, descriptor] { readReports(descriptor); }).detach();
    return kIOReturnSuccess;
}

// Only the close that matches the first open ends the connection. It blocks until the reader is
// done, after which the device can be opened again unless it was removed.
IOReturn HidDevice::close() {
    std::unique_lock lock(mutex_);
    if (openCount_ == 0) {
        return kIOReturnNotOpen;
    }
    if (--openCount_ > 0) {
        return kIOReturnSuccess;
    }
    // Set before the shutdown so that the reader does not take the end of the connection for an
    // unplugged dongle. The notification frees a reader still waiting for a run loop, which lets
    // the input callback itself call close(); the shutdown frees one blocked in recv.
    closing_ = true;
    reportDelivered_.notify_all();
    ::shutdown(socket_, SHUT_RDWR);
    // The wait releases `mutex_`, which the reader needs in order to finish. The descriptor is
    // closed only afterwards, since its number could otherwise be reused while the reader still
    // reads from it.
    readerEnded_.wait(lock, [&] { return !readerRunning_; });
    ::close(socket_);
    socket_ = -1;
    closing_ = false;
    return kIOReturnSuccess;
}

void HidDevice::schedule(CFRunLoopRef loop, CFStringRef mode) {
    // Scheduling comes before the look at `arrived_`: a report that arrives after the look is
    // signalled by the reader to the new loop. A signal too many does no harm, as deliverReport()
    // returns when nothing is there.
    attachment_.schedule(loop, mode);
    // A report that arrived while the device was scheduled nowhere goes out on this loop.
    bool waiting = false;
    {
        std::lock_guard lock(mutex_);
        waiting = arrived_.has_value();
    }
    if (waiting) {
        attachment_.signal();
    }
}

void HidDevice::readReports(int socket) {
    // At least one byte, because a peek into an empty buffer would return 0 and look like a closed
    // connection.
    std::vector<uint8_t> report(std::max<uint32_t>(inputReportLength_, 1));
    while (true) {
        // The next report is looked at, not taken: it stays on the connection until a run loop
        // has handed it to the callback.
        const ssize_t length = ::recv(socket, report.data(), report.size(), MSG_PEEK);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        // 0 means the connection ended, by the dongle or by close(); other errors are treated
        // alike. `closing_` tells the two apart below.
        if (length <= 0) {
            break;
        }
        uint64_t deliveredBefore = 0;
        {
            std::lock_guard lock(mutex_);
            arrived_.emplace(report.begin(), report.begin() + length);
            // Read under the same lock that publishes the report, so a delivery that finishes
            // before the wait begins is not missed: with 4 noted here and 5 found there, the wait
            // ends at once.
            deliveredBefore = deliveredReports_;
        }
        attachment_.signal();
        {
            std::unique_lock lock(mutex_);
            reportDelivered_.wait(lock,
                                  [&] { return deliveredReports_ != deliveredBefore || closing_; });
            if (closing_) {
                break;
            }
        }
        // Removes the message peeked at above. On a SOCK_SEQPACKET socket one recv takes one whole
        // message, so the next peek sees the next report.
        ssize_t taken = 0;
        do {
            taken = ::recv(socket, report.data(), report.size(), MSG_DONTWAIT);
        } while (taken < 0 && errno == EINTR);
    }
    bool unplugged = false;
    {
        std::lock_guard lock(mutex_);
        arrived_.reset();
        unplugged = !closing_;
        // Recorded before the announcement, so whoever hears of the removal already finds
        // removed() true.
        removed_ = removed_ || unplugged;
    }
    if (unplugged) {
        announceRemoval(*this);
    }
    {
        // From here a waiting close() may go on and close the descriptor, so the socket must not
        // be touched any more.
        std::lock_guard lock(mutex_);
        readerRunning_ = false;
        readerEnded_.notify_all();
    }
    // Gives back the reference taken in open(). It may be the last one and destroy the device, so
    // nothing may use the object after it.
    CFRelease(self());
}

// On a scheduled run loop: the report that arrived goes to the input report callback. A report
// whose first byte is 0 carries no report id and is delivered without that byte.
void HidDevice::deliverReport() {
    std::vector<uint8_t> report;
    IOHIDReportCallback callback = nullptr;
    void* context = nullptr;
    uint8_t* buffer = nullptr;
    CFIndex room = 0;
    {
        std::lock_guard lock(mutex_);
        if (!arrived_) {
            return;  // another loop the device is scheduled on has it
        }
        report = std::move(*arrived_);
        arrived_.reset();
        // The callback settings are copied under the lock and used after it is released: the
        // callback may call setReport() or close(), which lock `mutex_` themselves.
        callback = callback_;
        context = callbackContext_;
        buffer = callbackBuffer_;
        room = callbackBufferLength_;
    }
    if (callback != nullptr && buffer != nullptr && !report.empty()) {
        // The bytes 0, 5, 6 arrive as id 0 with 5, 6 and length 2; the bytes 3, 5, 6 as id 3 with
        // all three and length 3. What exceeds the registered buffer is cut off.
        const uint32_t reportId = report[0];
        const size_t skipped = reportId == 0 ? 1 : 0;
        const auto length = std::min<CFIndex>(static_cast<CFIndex>(report.size() - skipped), room);
        std::memcpy(buffer, report.data() + skipped, static_cast<size_t>(length));
        callback(context, kIOReturnSuccess, self(), kIOHIDReportTypeInput, reportId, buffer,
                 length);
        noteDeliveredInputReport();
    }
    // Counted after the callback has returned, and also when none is registered; otherwise the
    // reader would wait on and no further report would be read.
    std::lock_guard lock(mutex_);
    ++deliveredReports_;
    reportDelivered_.notify_all();
}

void HidDevice::registerInputReportCallback(uint8_t* buffer, CFIndex length,
                                            IOHIDReportCallback callback, void* context) {
    std::lock_guard lock(mutex_);
    callbackBuffer_ = buffer;
    callbackBufferLength_ = length;
    callback_ = callback;
    callbackContext_ = context;
}

IOReturn HidDevice::setReport(IOHIDReportType type, CFIndex reportId, const uint8_t* report,
                              CFIndex length) {
    if (type != kIOHIDReportTypeOutput) {
        return kIOReturnUnsupported;  // the dongle has no feature reports
    }
    // The id travels as a single byte, hence the upper bound of 0xFF.
    if (report == nullptr || length < 0 || reportId < 0 || reportId > 0xFF) {
        return kIOReturnBadArgument;
    }
    // On the wire every report begins with its id and fills the interface's report length.
    const size_t idBytes = reportId == 0 ? 1 : 0;
    if (idBytes + static_cast<size_t>(length) > outputReportLength_) {
        return kIOReturnBadArgument;
    }
    // Starting from zeros supplies both the id byte 0 and the padding: with length 8, id 0 and
    // data 1, 2 the message is 0, 1, 2, 0, 0, 0, 0, 0.
    std::vector<uint8_t> message(outputReportLength_, 0);
    std::copy_n(report, length, message.begin() + static_cast<ptrdiff_t>(idBytes));

    int descriptor = -1;
    {
        std::lock_guard lock(mutex_);
        if (removed_) {
            return kIOReturnNotAttached;
        }
        if (openCount_ == 0) {
            return kIOReturnNotOpen;
        }
        // Its own descriptor, so that a close meanwhile cannot hand the number to another file.
        descriptor = ::dup(socket_);
    }
    if (descriptor < 0) {
        return kIOReturnNoDevice;
    }
    // Waits without `mutex_`, so the device can be closed in the meantime; the send then fails on
    // the shut-down socket. The send timeout does not cover this wait.
    waitUntilOutputAccepted();
    const ssize_t sent = ::send(descriptor, message.data(), message.size(), MSG_NOSIGNAL);
    // Saved at once because close() may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (sent == static_cast<ssize_t>(message.size())) {
        return kIOReturnSuccess;
    }
    // EAGAIN is how a blocking send reports that SO_SNDTIMEO ran out; other errors count as a lost
    // connection.
    return error == EAGAIN || error == EWOULDBLOCK ? kIOReturnTimeout : kIOReturnNotAttached;
}

}  // namespace kestro::iokit

using kestro::iokit::HidDevice;

namespace {

HidDevice& deviceOf(IOHIDDeviceRef device, const char* call) {
    return const_cast<HidDevice&>(kestro::cf::expect<HidDevice>(device, call));
}

}  // namespace

extern "C" {

CFTypeID IOHIDDeviceGetTypeID(void) {
    return HidDevice::typeId();
}

CFTypeRef IOHIDDeviceGetProperty(IOHIDDeviceRef device, CFStringRef key) {
    return deviceOf(device, "IOHIDDeviceGetProperty").property(key);
}

IOReturn IOHIDDeviceOpen(IOHIDDeviceRef device, IOOptionBits) {
    return deviceOf(device, "IOHIDDeviceOpen").open();
}

IOReturn IOHIDDeviceClose(IOHIDDeviceRef device, IOOptionBits) {
    return deviceOf(device, "IOHIDDeviceClose").close();
}

void IOHIDDeviceScheduleWithRunLoop(IOHIDDeviceRef device, CFRunLoopRef runLoop,
                                    CFStringRef runLoopMode) {
    deviceOf(device, "IOHIDDeviceScheduleWithRunLoop").schedule(runLoop, runLoopMode);
}

void IOHIDDeviceUnscheduleFromRunLoop(IOHIDDeviceRef device, CFRunLoopRef runLoop,
                                      CFStringRef runLoopMode) {
    deviceOf(device, "IOHIDDeviceUnscheduleFromRunLoop").unschedule(runLoop, runLoopMode);
}

void IOHIDDeviceRegisterInputReportCallback(IOHIDDeviceRef device, uint8_t* report,
                                            CFIndex reportLength, IOHIDReportCallback callback,
                                            void* context) {
    deviceOf(device, "IOHIDDeviceRegisterInputReportCallback")
        .registerInputReportCallback(report, reportLength, callback, context);
}

IOReturn IOHIDDeviceSetReport(IOHIDDeviceRef device, IOHIDReportType reportType, CFIndex reportID,
                              const uint8_t* report, CFIndex reportLength) {
    return deviceOf(device, "IOHIDDeviceSetReport")
        .setReport(reportType, reportID, report, reportLength);
}

IOReturn IOHIDDeviceGetReport(IOHIDDeviceRef device, IOHIDReportType, CFIndex, uint8_t*, CFIndex*) {
    // The reference goes through the same expect() as in the other calls, although the answer does
    // not depend on the device.
    deviceOf(device, "IOHIDDeviceGetReport");
    return kIOReturnUnsupported;  // the dongle answers no report requests
}

}  // extern "C"
