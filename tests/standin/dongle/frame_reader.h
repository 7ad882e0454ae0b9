// Reads the host's end of the Wi-Fi interface on a thread of its own, as the library's reader
// does, so the dongle never waits for the test; sorts what arrives into received tunnel bytes per
// client port, remote closes, and every other frame in order of arrival.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "host_side.h"

namespace kestro::test {

class FrameReader {
  public:
    explicit FrameReader(HostConnection& host);
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // The next frame of `family` and `function` that is no tunnel data or close; none on
    // time-out. Frames of other kinds stay queued.
    std::optional<DeviceFrame> next(uint8_t family, uint8_t function,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits until `count` bytes arrived for the connection; returns what arrived.
    std::vector<uint8_t> waitForBytes(uint16_t clientPort, size_t count,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool waitForRemoteClose(uint16_t clientPort,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Tunnel data frames that arrived for a port after its remote close was told.
    size_t dataAfterClose() const;
    // True when the interface went away.
    bool waitForUnplug(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  private:
    void run();

    HostConnection& host_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<uint16_t, std::vector<uint8_t>> received_;
    std::set<uint16_t> remoteClosed_;
    size_t dataAfterClose_ = 0;
    std::deque<DeviceFrame> others_;
    bool gone_ = false;
    std::thread thread_;
};

}  // namespace kestro::test
