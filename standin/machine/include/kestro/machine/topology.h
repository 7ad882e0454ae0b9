// Plugging and unplugging devices of known shapes into a simulated machine. Builds the device
// nodes a real Windows machine would show for the device (hubs, composite functions, disks, HID
// interfaces) and the volume on its disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestro/machine/machine.h"

namespace kestro::machine {

enum class Shape {
    Kestro,          // plain dongle: own hub, storage 0xE003, keypad 0xE002
    KestroWwVx10,    // first-generation Wi-Fi: own hub, storage 0xE005, HID device 0xE004
    KestroEmeaVx10,  // storage 0xE007
    KestroLaVx10,    // storage 0xE008
    KestroWwVx20,    // second-generation Wi-Fi: one composite device 0xE012
    KestroEmeaVx20,  // 0xE013
    KestroLaVx20,    // 0xE014
    KestroOneVx15,   // composite HID device 0xE009, no storage
    KestroOneVx25,   // composite HID device 0xE015, no storage
    UsbStick,        // a plain USB storage device of another maker
    SataDisk,        // an internal disk on a SATA controller
};

inline constexpr uint16_t kKestroVendorId = 0x05DD;

// Report lengths of the dongle's HID interfaces, report id byte included.
inline constexpr uint32_t kKeypadReportLength = 16;
inline constexpr uint32_t kWifiReportLength = 2048;

std::optional<Shape> shapeFromName(std::string_view name);
const char* shapeName(Shape shape);
std::vector<std::string_view> shapeNames();

struct PlugOptions {
    std::string drive;                  // "E:"; empty: no drive letter
    std::string volume;                 // volume name; empty: one is chosen
    std::optional<std::string> serial;  // USB serial string; none: one is generated
    bool withoutSerial = false;         // the device has no serial string descriptor
    bool firstLanguageFails = false;    // string requests in the first language fail
    int behindHubs = 0;                 // external hubs between the root hub and the device
    // A plain USB storage device (UsbStick) of these ids instead of its own.
    std::optional<std::pair<uint16_t, uint16_t>> storageIds;  // vendor id, product id
};

struct PlugResult {
    std::string plugId;               // unplugs the device
    std::string diskId;               // node id of its disk, empty when it has none
    std::vector<std::string> hidIds;  // node ids of its HID interfaces (keypad first)
};

// Attaches a device of `shape`; the caller saves the machine. Throws std::invalid_argument for
// options that do not fit (a drive letter taken, a volume for a device without storage).
PlugResult plug(Machine& machine, Shape shape, const PlugOptions& options);

// The nodes of a device plugged earlier, found again by its plug id; none when it is not plugged.
std::optional<PlugResult> findPlugged(const Machine& machine, const std::string& plugId);

}  // namespace kestro::machine
