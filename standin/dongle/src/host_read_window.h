// How far the tunnel may run ahead of the host's reader. A real dongle sends its reports whether
// the host keeps up or not, and a host whose reader falls behind its bounded input queue loses
// reports. For tests that check what comes through rather than how fast, the window holds a
// report back while `limit` earlier ones still carry bytes the host has not taken (the test
// tells what it took), so the host's queue never fills, however the threads are scheduled.
// Thread-safe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kestro::dongle {

class HostReadWindow {
  public:
    // Reports that may carry untaken bytes at once; 0 (the default): no waiting. Counting of
    // what was relayed and taken starts afresh.
    void setLimit(size_t reports);
    size_t limit() const;
    // The host took `bytes` more of the relayed bytes.
    void taken(uint64_t bytes);
    // Waits for room for one more report of `bytes` and counts it as relayed; returns false
    // without counting it once `ended` is set (see wakeAll).
    bool admit(size_t bytes, const std::atomic<bool>& ended);
    // Wakes every admit() so that it looks at its `ended` again.
    void wakeAll();
    // Forgets what was relayed and taken: the connections it was for are gone.
    void reset();

  private:
    size_t untakenReports() const;  // lock held

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    size_t limit_ = 0;
    uint64_t relayed_ = 0;
    uint64_t taken_ = 0;
    std::deque<uint64_t> reportEnds_;  // relayed_ after each report that is not wholly taken
};

}  // namespace kestro::dongle
