/*
 * Joins numbered chunks into one firmware file and reads the version written at the start of such
 * a file. Chunks gather in image_ until it holds as many bytes as the first chunk announced; the
 * file then moves to complete_, where it waits for takeImage() while the receiver is ready for a
 * new chunk 1. A rejected chunk clears the partial file but leaves a completed one.
 */
#include "firmware_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "wifi_frame.h"

namespace kestro::dongle {

FirmwareImageReceiver::Progress FirmwareImageReceiver::add(std::span<const uint8_t> chunk) {
    wifi_frame::PayloadReader reader(chunk);
    const uint16_t index = reader.u16();
    const uint32_t fileSize = reader.u32();
    reader.u16();  // reserved
    const std::span<const uint8_t> bytes = reader.rest();
    if (!reader.ok()) {
        reset();
        return Progress::Rejected;
    }
    // Chunk 1 starts over at any time, so a host can restart a broken transfer without first
    // calling reset().
    if (index == 1) {
        reset();
        expectedSize_ = fileSize;
    }
    const bool fits = image_.size() + bytes.size() <= expectedSize_;
    if (index != nextIndex_ || fileSize != expectedSize_ || bytes.empty() || !fits) {
        reset();
        return Progress::Rejected;
    }
    image_.insert(image_.end(), bytes.begin(), bytes.end());
    ++nextIndex_;
    if (image_.size() < expectedSize_) {
        return Progress::Accepted;
    }
    complete_ = std::move(image_);
    reset();
    return Progress::Complete;
}

std::vector<uint8_t> FirmwareImageReceiver::takeImage() {
    std::vector<uint8_t> image = std::move(complete_).value_or(std::vector<uint8_t>{});
    complete_.reset();
    return image;
}

void FirmwareImageReceiver::reset() {
    image_.clear();
    expectedSize_ = 0;
    nextIndex_ = 1;
}

std::optional<std::array<uint8_t, 4>> versionNamedBy(std::span<const uint8_t> image) {
    constexpr std::string_view kPrefix = "version=";
    // Only the first 64 bytes are searched, so a number running past them is cut there.
    const std::string_view text(reinterpret_cast<const char*>(image.data()),
                                std::min<size_t>(image.size(), 64));
    if (!text.starts_with(kPrefix)) {
        return std::nullopt;
    }
    std::array<uint8_t, 4> version{};
    const char* position = text.data() + kPrefix.size();
    const char* end = text.data() + text.size();
    for (size_t part = 0; part < version.size(); ++part) {
        if (part > 0) {
            if (position == end || *position != '.') {
                return std::nullopt;
            }
            ++position;
        }
        // A part above 255 does not fit uint8_t and makes the whole version none; text after the
        // fourth number is ignored.
        const auto [next, error] = std::from_chars(position, end, version[part]);
        if (error != std::errc()) {
            return std::nullopt;
        }
        position = next;
    }
    return version;
}

}  // namespace kestro::dongle
