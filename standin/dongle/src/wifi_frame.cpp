/*
 * Turns raw host reports into requests and reply payloads into device frames, with multi-byte
 * numbers in big-endian order. readRequest checks a report's header and bounds, then hands out a
 * view of the payload, which PayloadReader can consume from the front. In the other direction,
 * PayloadWriter collects bytes and encodeReply puts a header before them. Requests and the spans
 * read from them borrow the report's memory, so that buffer must outlive them.
 */
#include "wifi_frame.h"

#include <stdexcept>

namespace kestro::dongle::wifi_frame {

namespace {

constexpr uint8_t kHostMagic0 = 0x69;
constexpr uint8_t kHostMagic1 = 0x96;
constexpr uint8_t kDeviceMagic0 = 0x96;
constexpr uint8_t kDeviceMagic1 = 0x69;

// Needs at least six bytes, which readRequest has checked by then. Each byte is widened before its
// shift, so a top byte of 0x80 or more cannot land in the sign bit of an int.
uint32_t readLength(std::span<const uint8_t> report) {
    return uint32_t{report[2]} << 24 | uint32_t{report[3]} << 16 | uint32_t{report[4]} << 8 |
           uint32_t{report[5]};
}

}  // namespace

std::optional<Request> readRequest(std::span<const uint8_t> report) {
    if (report.size() < kHeaderSize || report[0] != kHostMagic0 || report[1] != kHostMagic1) {
        return std::nullopt;
    }
    Request request{report[6], report[7], {}};
    // Held in 64 bits so that the sum for the end cannot wrap: a file block with length 0xFFFFFFFF
    // would come to 15 in 32 bits and could pass the bounds check.
    const uint64_t counted = readLength(report);
    const bool fileBlock = (request.family == kCustom && request.function == kFirmwareChunk) ||
                           (request.family == kPackage && request.function == kPackageBlock);
    // With a length field of 1000, a file block ends at 8 + 8 + 1000 = 1016 and its payload spans
    // 1008 bytes; another request ends at 1008.
    const uint64_t uncounted = fileBlock ? kFirmwareChunkHeader : 0;
    const uint64_t end = kHeaderSize + uncounted + counted;
    if (end > report.size() || end > kFrameSize) {
        return std::nullopt;
    }
    request.payload = report.subspan(kHeaderSize, static_cast<size_t>(end - kHeaderSize));
    return request;
}

// Every read goes through here. A read that is too long consumes nothing, and from then on even
// reads that would fit return empty.
std::span<const uint8_t> PayloadReader::take(size_t count) {
    if (!ok_ || count > rest_.size()) {
        ok_ = false;
        return {};
    }
    std::span<const uint8_t> taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
}

// The 0 returned after a failed read looks like a real zero byte; only ok() tells them apart.
uint8_t PayloadReader::u8() {
    std::span<const uint8_t> b = take(1);
    return b.empty() ? 0 : b[0];
}

uint16_t PayloadReader::u16() {
    std::span<const uint8_t> b = take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint32_t PayloadReader::u32() {
    std::span<const uint8_t> b = take(4);
    return b.empty() ? 0 : uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

std::span<const uint8_t> PayloadReader::bytes(size_t count) {
    return take(count);
}

std::span<const uint8_t> PayloadReader::rest() {
    return take(rest_.size());
}

PayloadWriter& PayloadWriter::u8(uint8_t value) {
    data_.push_back(value);
    return *this;
}

PayloadWriter& PayloadWriter::u16(uint16_t value) {
    data_.push_back(static_cast<uint8_t>(value >> 8));
    data_.push_back(static_cast<uint8_t>(value));
    return *this;
}

PayloadWriter& PayloadWriter::u32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        data_.push_back(static_cast<uint8_t>(value >> shift));
    }
    return *this;
}

PayloadWriter& PayloadWriter::bytes(std::span<const uint8_t> data) {
    data_.insert(data_.end(), data.begin(), data.end());
    return *this;
}

PayloadWriter& PayloadWriter::text(std::string_view data) {
    data_.insert(data_.end(), data.begin(), data.end());
    return *this;
}

PayloadWriter& PayloadWriter::zeros(size_t count) {
    data_.insert(data_.end(), count, 0);
    return *this;
}

// Only the length field follows declaredLength; the bytes appended are still the whole payload.
// The frame is not padded, so an empty payload gives 8 bytes.
std::vector<uint8_t> encodeReply(uint8_t family, uint8_t function, std::span<const uint8_t> payload,
                                 std::optional<uint32_t> declaredLength) {
    if (payload.size() > kMaxPayload) {
        throw std::length_error("Wi-Fi reply payload larger than a frame");
    }
    const uint32_t length = declaredLength.value_or(static_cast<uint32_t>(payload.size()));
    std::vector<uint8_t> frame{kDeviceMagic0,
                               kDeviceMagic1,
                               static_cast<uint8_t>(length >> 24),
                               static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length),
                               family,
                               function};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

}  // namespace kestro::dongle::wifi_frame
