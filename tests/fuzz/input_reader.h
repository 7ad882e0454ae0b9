// A fuzz input read from the front as a series of choices and values; past its end every byte
// reads as 0, so any input is a whole series.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::fuzz {

class InputReader {
  public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool more() const { return at_ < size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Big-endian, as the dongle sends its numbers.
    uint16_t word() { return static_cast<uint16_t>(byte() << 8 | byte()); }
    uint64_t doubleWord() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }
    // Up to `wanted` bytes, copied into a buffer of exactly their number.
    std::vector<uint8_t> bytes(size_t wanted) {
        const size_t taken = std::min(wanted, size_ - std::min(at_, size_));
        std::vector<uint8_t> copy(data_ + at_, data_ + at_ + taken);
        at_ += taken;
        return copy;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace kestro::fuzz
