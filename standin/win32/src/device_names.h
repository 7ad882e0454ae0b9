// Which device of the simulated machine a device-namespace name ("\\.\..." or "\\?\...") opens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kestro/machine/machine.h"

namespace kestro::win32 {

enum class DeviceKind {
    Volume,          // "\\?\E:": the volume of a drive letter; its node is the volume's disk
    Disk,            // a disk interface path
    HostController,  // "\\.\HCD0" .. "\\.\HCD9"
    Hub,             // "\\.\" followed by a hub's name
    HidInterface,    // a HID interface path
};

struct DeviceTarget {
    DeviceKind kind;
    std::string nodeId;
};

// True for names in the "\\.\" and "\\?\" namespaces.
bool isDeviceNamespaceName(std::string_view name);

// The device that `name` opens; none when it names no device of `machine`.
std::optional<DeviceTarget> findDevice(const machine::Machine& machine, std::string_view name);

// The interface path of a disk as SetupAPI reports it for GUID_DEVINTERFACE_DISK.
std::string diskInterfacePath(const machine::Node& disk);

}  // namespace kestro::win32
