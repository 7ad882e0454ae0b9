// The access-point block of the Wi-Fi frames: three string lengths, the receiver's address,
// security and 802.1X modes, 16 reserved bytes, then SSID, password and user name back to back.
// The host sends it in 01 05 and 01 07; the dongle reports it after the result byte of 01 06.
#pragma once

#include <optional>

#include "kestro/dongle/wifi_firmware.h"
#include "wifi_frame.h"

namespace kestro::dongle {

// Longest string of the block (its length travels in one byte).
inline constexpr size_t kMaxAccessPointString = 255;

// The block that fills the rest of `reader`; none when its lengths disagree with its size.
std::optional<AccessPoint> readAccessPointBlock(wifi_frame::PayloadReader& reader);
void writeAccessPointBlock(wifi_frame::PayloadWriter& writer, const AccessPoint& accessPoint);

// The scan list as the module reports it: strength, security mode, SSID length, SSID; entries
// that would pass `room` bytes are left out.
void writeScanList(wifi_frame::PayloadWriter& writer, const std::vector<ScanEntry>& entries,
                   size_t room);

}  // namespace kestro::dongle
