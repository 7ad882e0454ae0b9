// An opened HID interface of the simulated machine: a connection to the dongle stand-in's local
// socket for that interface (one message per report, report id byte first). As the HID class
// driver does, the handle takes every arriving report at once: it completes the oldest pending
// read with it, or keeps it in the handle's input ring, which drops the oldest report when full.
// A read with a report waiting completes at once in the caller's thread; others wait in a queue.
// Whoever watches the socket takes the reports: a thread that waits for a read of the handle
// does so itself while it waits (so a report reaches a waiting reader with one wake-up), and the
// handle's I/O thread does whenever no such thread waits. When the dongle goes away, every
// pending and later operation fails with ERROR_DEVICE_NOT_CONNECTED, as on a removed device.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "handle_table.h"
#include "input_report_ring.h"
#include "kestro/machine/machine.h"
#include "waitable.h"

namespace kestro::win32 {

class HidInterfaceObject : public KernelObject,
                           public WaitServer,
                           public std::enable_shared_from_this<HidInterfaceObject> {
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

    // Waits for `ready` watching the socket in the calling thread, unless another thread does so
    // already (then nothing).
    std::optional<bool> serveWait(const void* waitingFor, Deadline deadline,
                                  const std::function<bool()>& ready) override;

  private:
    struct PendingRead {
        OVERLAPPED* overlapped;
        unsigned char* buffer;
        DWORD length;
    };

    // Who takes the reports off the socket. After a waiting reader is done, the socket stays
    // lent to readers for a while: a reader that comes back soon (as a reading loop does) finds
    // the next report on the socket itself, so the I/O thread need not wake for it. Reports that
    // come while the socket is lent wait on it, and every read takes them into the ring first,
    // so readers get just what they would have got from a ring filled at once.
    enum class Watcher { IoThread, Reader, Lent };
    static constexpr std::chrono::milliseconds kLendingTime{1};

    void serve(std::stop_token stop);
    // Under mutex_: sets the watcher; the I/O thread's set holds the socket only while that
    // thread watches it and the dongle is there.
    void setWatcher(Watcher watcher);
    void syncIoEvents();
    // Under mutex_: lends the socket to readers, and lets the I/O thread take it back when no
    // reader came for the lending time.
    void lendSocketToReaders();
    void setLendingTimer(std::chrono::steady_clock::time_point end);
    void endLendingIfIdle();
    // Under mutex_: takes every report waiting on the socket; on finding the dongle gone, marks
    // the handle removed and fails the pending reads. With `done`, stops as soon as no read is
    // pending and it holds (asked under the dispatcher lock), leaving later reports on the
    // socket; true then.
    bool takeArrivedReports(const std::function<bool()>* done = nullptr);
    // Under mutex_: completes every pending read with `error`.
    void failPendingReads(DWORD error);

    const std::string nodeId_;
    const uint32_t inputReportLength_;
    const uint32_t outputReportLength_;
    int socket_ = -1;
    int ioEvents_ = -1;      // epoll set of the I/O thread: stop, lending timer, the socket
    int stopIoThread_ = -1;  // eventfd
    int wakeWaiter_ = -1;    // eventfd: wakes the thread that watches the socket in serveWait
    int lendingEnds_ = -1;   // timerfd
    // Guards reads_, ring_, arrived_, removed_ and the watcher state, and every receive from the
    // socket, so that reports keep their order; held while a report is copied to a buffer.
    std::mutex mutex_;
    std::deque<PendingRead> reads_;
    InputReportRing ring_;
    std::vector<uint8_t> arrived_;  // a report on its way into the ring
    bool removed_ = false;
    Watcher watcher_ = Watcher::IoThread;
    bool socketInIoEvents_ = false;
    std::chrono::steady_clock::time_point lentSince_{};
    bool lendingTimerSet_ = false;
    std::jthread ioThread_;
};

}  // namespace kestro::win32
