// Which device holds a volume: statfs names the device the volume was mounted from,
// DiskArbitration describes that disk (its protocol and BSD name), and the I/O registry above
// the disk's media holds the USB ids and location of the device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mac {

struct VolumeIdentity {
    std::string diskPath;        // the volume's mount folder as the disk description gives it
    std::string deviceProtocol;  // "USB", "SATA"...
    std::string bsdName;
    // Read from the media's registry entry and its parents; none when no entry has them.
    std::optional<uint32_t> vendorId;
    std::optional<uint32_t> productId;
    std::optional<uint32_t> locationId;  // of the USB device the volume lies on
};

// The identity of the volume that holds `macPath`; none when the volume, its disk or its
// registry entry is not found. Logs each step under `caller` ("in <caller>(), bsdName = ...").
std::optional<VolumeIdentity> identifyVolume(const std::string& macPath, const std::string& caller);

}  // namespace mac
