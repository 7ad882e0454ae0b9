/*
 * Holds reports in equal slots of one flat buffer, with each report's real length kept beside it.
 * The oldest index and the count locate both ends modulo the capacity, so stored reports never
 * shift.
 */
#include "input_report_ring.h"

#include <algorithm>
#include <cstring>

namespace kestro::win32 {

InputReportRing::InputReportRing(size_t reportLength, size_t capacity)
    : reportLength_(std::max<size_t>(reportLength, 1)),
      capacity_(capacity),
      storage_(capacity * reportLength_),
      lengths_(capacity) {}

void InputReportRing::push(std::span<const uint8_t> report) {
    // With capacity 4, oldest 3 and count 4, the drop gives oldest 0 and count 3, so the new
    // report lands in the freed slot 3.
    if (count_ == capacity_) {
        oldest_ = (oldest_ + 1) % capacity_;
        --count_;
    }
    const size_t index = (oldest_ + count_) % capacity_;
    const size_t length = std::min(report.size(), reportLength_);
    std::memcpy(slot(index), report.data(), length);
    lengths_[index] = length;
    ++count_;
}

size_t InputReportRing::pop(std::span<uint8_t> buffer) {
    const size_t length = std::min(lengths_[oldest_], buffer.size());
    std::memcpy(buffer.data(), slot(oldest_), length);
    oldest_ = (oldest_ + 1) % capacity_;
    --count_;
    return length;
}

bool InputReportRing::setCapacity(size_t capacity) {
    if (capacity < kSmallestCapacity || capacity > kLargestCapacity) {
        return false;
    }
    InputReportRing resized(reportLength_, capacity);
    std::vector<uint8_t> report(reportLength_);
    // Replaying from the oldest lets push drop the surplus: five reports moved into a ring of two
    // leave the last two.
    while (!empty()) {
        const size_t length = pop(report);
        resized.push(std::span<const uint8_t>(report.data(), length));
    }
    *this = std::move(resized);
    return true;
}

}  // namespace kestro::win32
