// A HID interface of the simulated machine as an IOHIDDevice. Opening it connects to the local
// socket on which the dongle stand-in serves the interface (one message per report, report id
// byte first, of the interface's report length). The connection is the device's input queue: a
// reader thread hands each report, as it arrives, to a scheduled run loop, which calls the input
// report callback with it; only then is the report taken off the connection, so a dongle that
// sees nothing left unread knows that every report has been handed to the callback. When the
// dongle drops the connection the device is removed: the HID managers hear of it and later opens
// fail.
#pragma once

#include <IOKit/hid/IOHIDDevice.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cf_object.h"
#include "kestro/machine/machine.h"
#include "run_loop_attachment.h"

namespace kestro::iokit {

class HidDevice final : public cf::Object {
  public:
    static CFTypeID typeId();
    // The device of Hid node `node`, served at `socketPath`.
    HidDevice(const machine::Node& node, std::filesystem::path socketPath);
    ~HidDevice() override;

    IOHIDDeviceRef self() const { return cf::refOf<IOHIDDeviceRef>(this); }
    const std::filesystem::path& socketPath() const { return socketPath_; }
    CFTypeRef property(CFStringRef key) const;
    // True when every key and value of `matching` is among the properties (NULL matches).
    bool matches(CFDictionaryRef matching) const;
    bool removed() const;

    IOReturn open();
    IOReturn close();
    void schedule(CFRunLoopRef loop, CFStringRef mode);
    void unschedule(CFRunLoopRef loop, CFStringRef mode) { attachment_.unschedule(loop, mode); }
    void registerInputReportCallback(uint8_t* buffer, CFIndex length, IOHIDReportCallback callback,
                                     void* context);
    IOReturn setReport(IOHIDReportType type, CFIndex reportId, const uint8_t* report,
                       CFIndex length);

  private:
    void readReports(int socket);
    void deliverReport();

    const CFDictionaryRef properties_;
    const std::filesystem::path socketPath_;
    const uint32_t inputReportLength_;
    const uint32_t outputReportLength_;
    cf::RunLoopAttachment attachment_;

    mutable std::mutex mutex_;
    std::condition_variable readerEnded_;
    std::condition_variable reportDelivered_;
    int openCount_ = 0;
    int socket_ = -1;
    bool readerRunning_ = false;
    bool closing_ = false;  // the socket is being shut down by close(), not by the dongle
    bool removed_ = false;
    std::optional<std::vector<uint8_t>> arrived_;  // on the connection, for a run loop to take
    uint64_t deliveredReports_ = 0;                // handed to the callback (or dropped unheard)
    uint8_t* callbackBuffer_ = nullptr;
    CFIndex callbackBufferLength_ = 0;
    IOHIDReportCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
};

}  // namespace kestro::iokit
