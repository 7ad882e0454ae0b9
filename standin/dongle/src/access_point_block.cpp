/*
 * Converts access-point settings and scan results between the module's structs and the payload
 * bytes of Wi-Fi frames. The block's reader and writer walk the fields in the same order, so a
 * layout change must be made in both. Strings are cut to what a one-byte length can state.
 */
#include "access_point_block.h"

#include <algorithm>

namespace kestro::dongle {

namespace {

constexpr size_t kReservedBytes = 16;

std::string toText(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Limits before narrowing: a 300-byte string gives 255, where the bare cast would give 44 and
// disagree with the text from clipped().
uint8_t lengthOf(const std::string& text) {
    return static_cast<uint8_t>(std::min(text.size(), kMaxAccessPointString));
}

std::string_view clipped(const std::string& text) {
    return std::string_view(text).substr(0, kMaxAccessPointString);
}

}  // namespace

std::optional<AccessPoint> readAccessPointBlock(wifi_frame::PayloadReader& reader) {
    const uint8_t ssidLength = reader.u8();
    const uint8_t passwordLength = reader.u8();
    const uint8_t nameLength = reader.u8();
    AccessPoint accessPoint;
    const std::span<const uint8_t> address = reader.bytes(accessPoint.receiver.size());
    accessPoint.securityMode = reader.u8();
    accessPoint.mode8021x = reader.u8();
    reader.bytes(kReservedBytes);
    accessPoint.ssid = toText(reader.bytes(ssidLength));
    accessPoint.password = toText(reader.bytes(passwordLength));
    accessPoint.userName = toText(reader.bytes(nameLength));
    // Checked once for all the reads above: lengths 4, 8 and 0 need exactly 25 + 12 = 37 bytes,
    // and leftover bytes also reject the block.
    if (!reader.ok() || !reader.atEnd()) {
        return std::nullopt;
    }
    std::copy(address.begin(), address.end(), accessPoint.receiver.begin());
    return accessPoint;
}

void writeAccessPointBlock(wifi_frame::PayloadWriter& writer, const AccessPoint& accessPoint) {
    writer.u8(lengthOf(accessPoint.ssid))
        .u8(lengthOf(accessPoint.password))
        .u8(lengthOf(accessPoint.userName))
        .bytes(accessPoint.receiver)
        .u8(accessPoint.securityMode)
        .u8(accessPoint.mode8021x)
        .zeros(kReservedBytes)
        .text(clipped(accessPoint.ssid))
        .text(clipped(accessPoint.password))
        .text(clipped(accessPoint.userName));
}

void writeScanList(wifi_frame::PayloadWriter& writer, const std::vector<ScanEntry>& entries,
                   size_t room) {
    for (const ScanEntry& entry : entries) {
        const std::string_view ssid = clipped(entry.ssid);
        // Tested before the subtraction below, so `room` cannot wrap. The first entry that does
        // not fit ends the list, even if a later one is shorter.
        if (3 + ssid.size() > room) {
            break;
        }
        writer.u8(entry.strength).u8(entry.securityMode).u8(static_cast<uint8_t>(ssid.size()));
        writer.text(ssid);
        room -= 3 + ssid.size();
    }
}

}  // namespace kestro::dongle
