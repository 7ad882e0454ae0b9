/*
 * Drains the host's Wi-Fi connection on a thread of its own and sorts the frames, so that a test
 * can wait for one kind while others keep coming. Tunnel data is joined per client port, remote
 * closes are remembered as a set of ports, and everything else is queued for next(). All of this
 * is shared under one mutex, and each stored frame wakes the waiting callers. While a reader
 * exists it takes the incoming reports, so a test should not read from the same connection itself.
 */
#include "frame_reader.h"

namespace kestro::test {

// run() may use the mutex and the containers as soon as the thread exists, so thread_ has to be
// the last of them to be initialised.
FrameReader::FrameReader(HostConnection& host) : host_(host), thread_([this] { run(); }) {}

FrameReader::~FrameReader() {
    // Ends the blocked read, and with it run(). Without it join() could wait for up to an hour.
    host_.shutdown();
    thread_.join();
}

void FrameReader::run() {
    for (;;) {
        // Reads before taking the lock, so that callers can look at stored frames while no report
        // is coming.
        const std::optional<std::vector<uint8_t>> report = host_.read(std::chrono::hours(1));
        std::lock_guard lock(mutex_);
        if (!report || report->empty()) {
            gone_ = true;
            arrived_.notify_all();
            return;
        }
        DeviceFrame frame = readDeviceFrame(*report);
        const bool tunnel = frame.family == 0x02;
        // The first four payload bytes are a header that begins with the client port; only what
        // follows is data. A payload of 10 bytes therefore adds 6 to its port.
        if (tunnel && frame.function == 0x80 && frame.payload.size() >= 4) {
            const uint16_t clientPort = frame.u16At(0);
            if (remoteClosed_.contains(clientPort)) {
                // Late data is counted but still appended below.
                ++dataAfterClose_;
            }
            std::vector<uint8_t>& bytes = received_[clientPort];
            bytes.insert(bytes.end(), frame.payload.begin() + 4, frame.payload.end());
        } else if (tunnel && frame.function == 0x81 && frame.length == 4) {
            remoteClosed_.insert(frame.u16At(0));
        } else {
            others_.push_back(std::move(frame));
        }
        arrived_.notify_all();
    }
}

std::optional<DeviceFrame> FrameReader::next(uint8_t family, uint8_t function,
                                             std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<DeviceFrame> found;
    arrived_.wait_for(lock, timeout, [&] {
        for (auto it = others_.begin(); it != others_.end(); ++it) {
            if (it->family == family && it->function == function) {
                // Takes out the oldest match, so each frame is returned once, and leaves other
                // frames queued for later calls.
                found = std::move(*it);
                others_.erase(it);
                return true;
            }
        }
        return false;
    });
    return found;
}

std::vector<uint8_t> FrameReader::waitForBytes(uint16_t clientPort, size_t count,
                                               std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Indexing creates an empty entry for an unknown port. On a timeout the caller gets whatever
    // has arrived, so it has to check the size itself. Nothing is removed, and count is the total
    // since the reader started.
    arrived_.wait_for(lock, timeout, [&] { return received_[clientPort].size() >= count; });
    return received_[clientPort];
}

bool FrameReader::waitForRemoteClose(uint16_t clientPort, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return remoteClosed_.contains(clientPort); });
}

size_t FrameReader::dataAfterClose() const {
    std::lock_guard lock(mutex_);
    return dataAfterClose_;
}

bool FrameReader::waitForUnplug(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Once set, gone_ stays set, so a call after the unplug returns true at once.
    return arrived_.wait_for(lock, timeout, [&] { return gone_; });
}

}  // namespace kestro::test
