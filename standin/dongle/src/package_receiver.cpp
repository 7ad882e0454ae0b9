/*
 * Takes in an update package in two steps and can look through a zip archive for an entry name.
 * announce() must succeed before add() accepts blocks; the announcement then stays in force for
 * later files until another replaces it or a malformed one clears it. Blocks gather in file_, and
 * a whole file moves to complete_ until takePackage() hands it over.
 */
#include "package_receiver.h"

#include <utility>

#include "wifi_frame.h"

namespace kestro::dongle {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;  // "PK\3\4", little-endian
constexpr size_t kLocalHeaderSize = 30;

uint32_t littleEndian(std::span<const uint8_t> bytes, size_t offset, size_t count) {
    uint32_t value = 0;
    for (size_t index = 0; index < count; ++index) {
        value |= static_cast<uint32_t>(bytes[offset + index]) << (8 * index);
    }
    return value;
}

}  // namespace

bool PackageReceiver::announce(std::span<const uint8_t> payload) {
    wifi_frame::PayloadReader reader(payload);
    Announcement announcement;
    announcement.updateApplication = reader.u8() != 0;
    announcement.updateFirmware = reader.u8() != 0;
    const std::span<const uint8_t> version = reader.bytes(4);
    // Braced initializers are evaluated left to right, so the three lengths are read in payload
    // order; the names follow in that same order.
    std::array<uint8_t, 3> lengths{reader.u8(), reader.u8(), reader.u8()};
    for (size_t index = 0; index < lengths.size(); ++index) {
        const std::span<const uint8_t> name = reader.bytes(lengths[index]);
        announcement.names[index].assign(name.begin(), name.end());
    }
    // Even a malformed announcement drops the partial file, while a completed package stays
    // available.
    resetFile();
    if (!reader.ok() || !reader.atEnd()) {
        announcement_.reset();
        return false;
    }
    std::copy(version.begin(), version.end(), announcement.firmwareVersion.begin());
    announcement_ = std::move(announcement);
    return true;
}

PackageReceiver::Progress PackageReceiver::add(std::span<const uint8_t> block) {
    wifi_frame::PayloadReader reader(block);
    const uint32_t number = reader.u32();
    const uint32_t fileSize = reader.u32();
    const std::span<const uint8_t> bytes = reader.rest();
    if (!reader.ok() || !announcement_) {
        resetFile();
        return Progress::Rejected;
    }
    // Block 1 restarts the file and sets the size that later blocks must repeat.
    if (number == 1) {
        resetFile();
        expectedSize_ = fileSize;
    }
    const bool fits = file_.size() + bytes.size() <= expectedSize_;
    if (number != nextBlock_ || fileSize != expectedSize_ || bytes.empty() || !fits) {
        resetFile();
        return Progress::Rejected;
    }
    file_.insert(file_.end(), bytes.begin(), bytes.end());
    ++nextBlock_;
    if (file_.size() < expectedSize_) {
        return Progress::Accepted;
    }
    complete_ = std::move(file_);
    resetFile();
    return Progress::Complete;
}

std::vector<uint8_t> PackageReceiver::takePackage() {
    return std::exchange(complete_, {});
}

void PackageReceiver::resetFile() {
    file_.clear();
    expectedSize_ = 0;
    nextBlock_ = 1;
}

bool zipHoldsEntryStartingWith(std::span<const uint8_t> zip, std::string_view prefix) {
    size_t offset = 0;
    // The walk ends at the first record that is not a local file header, normally the central
    // directory after the last entry.
    while (offset + kLocalHeaderSize <= zip.size() &&
           littleEndian(zip, offset, 4) == kLocalHeaderSignature) {
        const uint32_t compressedSize = littleEndian(zip, offset + 18, 4);
        const uint32_t nameLength = littleEndian(zip, offset + 26, 2);
        const uint32_t extraLength = littleEndian(zip, offset + 28, 2);
        const size_t nameStart = offset + kLocalHeaderSize;
        if (nameStart + nameLength > zip.size()) {
            return false;
        }
        const std::string_view name(reinterpret_cast<const char*>(zip.data() + nameStart),
                                    nameLength);
        if (name.starts_with(prefix)) {
            return true;
        }
        // The entry's data follows its name and extra field. For a header at 0 with a 5-byte name,
        // no extra field and 100 bytes of data, the next header is at 135.
        offset = nameStart + nameLength + extraLength + compressedSize;
    }
    return false;
}

}  // namespace kestro::dongle
