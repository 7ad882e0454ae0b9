// The USB ids by which the update tool tells the Kestro devices apart.
#pragma once

#include <cstdint>

namespace kestro_usb {

inline constexpr int32_t kVendorId = 0x05DD;

inline constexpr int32_t kKestroStorage = 0xE003;
inline constexpr int32_t kKestroKeypad = 0xE002;
inline constexpr int32_t kWifiHidVx10 = 0xE004;  // HID device beside a first-generation storage
inline constexpr int32_t kKestroWwVx10 = 0xE005;
inline constexpr int32_t kKestroEmeaVx10 = 0xE007;
inline constexpr int32_t kKestroLaVx10 = 0xE008;
inline constexpr int32_t kKestroOneVx15 = 0xE009;
inline constexpr int32_t kKestroWwVx20 = 0xE012;
inline constexpr int32_t kKestroEmeaVx20 = 0xE013;
inline constexpr int32_t kKestroLaVx20 = 0xE014;
inline constexpr int32_t kKestroOneVx25 = 0xE015;

// Second-generation dongles: storage and both HID interfaces in one composite device.
inline constexpr bool isSecondGeneration(int32_t vid, int32_t pid) {
    return vid == kVendorId &&
           (pid == kKestroWwVx20 || pid == kKestroEmeaVx20 || pid == kKestroLaVx20);
}

}  // namespace kestro_usb
