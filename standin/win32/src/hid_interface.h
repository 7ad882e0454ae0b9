// An opened HID interface of the simulated machine: a connection to the dongle stand-in's local
// socket for that interface (one message per report, report id byte first). As the HID class
// driver does, this object's I/O thread takes every arriving report at once: it completes the
// oldest pending read with it, or keeps it in the handle's input ring, which drops the oldest
// report when full. A read with a report waiting completes at once in the caller's thread;
// others wait in a queue. When the dongle goes away, every pending and later operation fails
// with ERROR_DEVICE_NOT_CONNECTED, as on a removed device.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "handle_table.h"
#include "input_report_ring.h"
#include "kestro/machine/machine.h"

namespace kestro::win32 {

class HidInterfaceObject : public KernelObject {
  public:
    // Connects to the interface's socket; without one (no dongle stand-in serves it) the
    // interface is silent: reads stay pending and writes fail.
    explicit HidInterfaceObject(const machine::Node& node, const std::filesystem::path& socket);
    ~HidInterfaceObject() override;
    HidInterfaceObject(const HidInterfaceObject&) = delete;
    HidInterfaceObject& operator=(const HidInterfaceObject&) = delete;

    const std::string& nodeId() const { return nodeId_; }

    // ReadFile and WriteFile on the interface; `overlapped` null means a synchronous call.
    BOOL read(void* buffer, DWORD length, DWORD* bytesRead, OVERLAPPED* overlapped);
    BOOL write(const void* data, DWORD length, DWORD* bytesWritten, OVERLAPPED* overlapped);
    // Cancels the read of `overlapped`, or every pending read when null; false when none.
    bool cancel(OVERLAPPED* overlapped);
    // Sizes the input ring (HidD_SetNumInputBuffers); false when the size is not accepted.
    bool setInputBuffers(size_t count);

  private:
    struct PendingRead {
        OVERLAPPED* overlapped;
        unsigned char* buffer;
        DWORD length;
    };

    void serve(std::stop_token stop);
    void wake();
    // Under mutex_: takes every report waiting on the socket; false when the dongle is gone.
    bool takeArrivedReports();
    // Under mutex_: one report for a read, from the ring or else straight off the socket;
    // 0 when none is waiting.
    DWORD takeWaitingReport(unsigned char* buffer, DWORD length);
    // Under mutex_: completes every pending read with `error`.
    void failPendingReads(DWORD error);

    const std::string nodeId_;
    const uint32_t inputReportLength_;
    const uint32_t outputReportLength_;
    int socket_ = -1;
    int wakePipe_[2] = {-1, -1};
    // Guards reads_, ring_, arrived_ and removed_, and every receive from the socket, so that
    // reports keep their order; held while a report is copied to a buffer.
    std::mutex mutex_;
    std::deque<PendingRead> reads_;
    InputReportRing ring_;
    std::vector<uint8_t> arrived_;  // a report on its way into the ring
    bool removed_ = false;
    std::jthread ioThread_;
};

}  // namespace kestro::win32
