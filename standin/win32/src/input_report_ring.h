// The input buffer that the HID class driver keeps for each open handle of a HID interface: a
// ring of whole input reports, 32 by default, that drops the oldest report when a new one comes
// and the ring is full. Not thread-safe: its owner locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestro::win32 {

class InputReportRing {
  public:
    static constexpr size_t kDefaultCapacity = 32;
    // The sizes HidD_SetNumInputBuffers accepts.
    static constexpr size_t kSmallestCapacity = 2;
    static constexpr size_t kLargestCapacity = 512;

    explicit InputReportRing(size_t reportLength, size_t capacity = kDefaultCapacity);

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    size_t capacity() const { return capacity_; }

    // Keeps `report` (cut at the report length) as the newest; drops the oldest when full.
    void push(std::span<const uint8_t> report);
    // Moves the oldest report into `buffer` (cut at its size); returns the bytes copied.
    // The ring must not be empty.
    size_t pop(std::span<uint8_t> buffer);
    // Resizes the ring, keeping the newest reports that fit; false (and no change) when
    // `capacity` is outside the accepted sizes.
    bool setCapacity(size_t capacity);

  private:
    uint8_t* slot(size_t index) { return storage_.data() + index * reportLength_; }

    size_t reportLength_;
    size_t capacity_;
    std::vector<uint8_t> storage_;
    std::vector<size_t> lengths_;
    size_t oldest_ = 0;
    size_t count_ = 0;
};

}  // namespace kestro::win32
