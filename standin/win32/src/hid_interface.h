// An opened HID interface of the simulated machine: a connection to the dongle stand-in's local
// socket for that interface (one message per report, report id byte first). Reads are
// overlapped: they wait in a queue that this object's I/O thread completes as reports arrive.
// When the dongle goes away, every pending and later operation fails with
// ERROR_DEVICE_NOT_CONNECTED, as on a removed device.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "handle_table.h"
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

  private:
    struct PendingRead {
        OVERLAPPED* overlapped;
        unsigned char* buffer;
        DWORD length;
    };

    void serve(std::stop_token stop);
    void wake();
    // Under mutex_: completes every pending read with `error`.
    void failPendingReads(DWORD error);

    const std::string nodeId_;
    const uint32_t inputReportLength_;
    const uint32_t outputReportLength_;
    int socket_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::mutex mutex_;  // guards reads_ and removed_; held while a report is copied to a buffer
    std::deque<PendingRead> reads_;
    bool removed_ = false;
    std::jthread ioThread_;
};

}  // namespace kestro::win32
