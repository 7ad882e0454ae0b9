/*
 * Holds a sender back by comparing running byte totals: admit() notes the total at which each
 * report ends, and taken() raises the total the reader has reached. With limit 2 and reports of 10
 * and 20 bytes, the ends are 10 and 30; a third report waits until 10 bytes are taken.
 */
#include "host_read_window.h"

namespace kestro::dongle {

void HostReadWindow::setLimit(size_t reports) {
    std::lock_guard lock(mutex_);
    limit_ = reports;
    relayed_ = 0;
    taken_ = 0;
    reportEnds_.clear();
    changed_.notify_all();
}

void HostReadWindow::taken(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    taken_ += bytes;
    changed_.notify_all();
}

size_t HostReadWindow::untakenReports() const {
    size_t untaken = reportEnds_.size();
    for (uint64_t end : reportEnds_) {
        if (end > taken_) {
            break;
        }
        --untaken;
    }
    return untaken;
}

bool HostReadWindow::admit(size_t bytes, const std::atomic<bool>& ended) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended.load() || limit_ == 0 || untakenReports() < limit_; });
    if (ended.load()) {
        return false;
    }
    while (!reportEnds_.empty() && reportEnds_.front() <= taken_) {
        reportEnds_.pop_front();
    }
    relayed_ += bytes;
    if (limit_ > 0) {
        reportEnds_.push_back(relayed_);
    }
    return true;
}

void HostReadWindow::wakeAll() {
    std::lock_guard lock(mutex_);
    // Notifying under the lock keeps the wake-up from falling between a waiter's look at its flag
    // and its sleep.
    changed_.notify_all();
}

void HostReadWindow::reset() {
    setLimit(limit());
}

size_t HostReadWindow::limit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

}  // namespace kestro::dongle
