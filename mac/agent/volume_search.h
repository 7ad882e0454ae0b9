// Finding the dongle volume among the mounted volumes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "volume_identity.h"

namespace pellwick {

// Volume kinds of the agent's own numbering.
inline constexpr int kPlainKestroVolume = 2;
inline constexpr int kWifiDongleVolume = 3;

// 1 when the identity is of a known dongle model (its kind in `kind`), 0 when not, -1 for
// none. Kept out of the global namespace: the identity library exports a C function of the
// same name.
int find_usb_info(const mac::VolumeIdentity* identity, int* kind);

// One scan of "/Volumes" in listing order: the first USB volume of a known model, and, when
// `arrivedLocation` is given, on the device at that USB location. True with the volume's mount
// path and kind when one is found.
bool getUSBMountPoint10_11(std::string& mountPath, int& kind,
                           std::optional<uint32_t> arrivedLocation);

// Up to 16 scans a second apart; an empty path and false when none found the volume.
bool getUSBMountPointAllVersion(std::string& mountPath, int& kind,
                                std::optional<uint32_t> arrivedLocation);

}  // namespace pellwick
