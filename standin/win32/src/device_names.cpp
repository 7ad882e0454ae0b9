/*
 * Resolves a device-namespace name to a device kind and node id in a given machine. After the
 * prefix check, drive letters and host controllers are tried first, then one walk over the nodes
 * compares hub names, disk interface paths and HID paths. The first match wins, and letter case is
 * ignored in these comparisons.
 */
#include "device_names.h"

#include <algorithm>
#include <cctype>

namespace kestro::win32 {

namespace {

constexpr std::string_view kDiskInterfaceClass = "{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<DeviceTarget> findVolume(const machine::Machine& machine, std::string_view rest) {
    if (rest.size() != 2 || rest[1] != ':' || !std::isalpha(static_cast<unsigned char>(rest[0]))) {
        return std::nullopt;
    }
    const machine::Volume* volume = machine.volumeByDrive(rest[0]);
    if (volume == nullptr) {
        return std::nullopt;
    }
    // The target is the disk's node, not the volume's own; the kind is what still tells a volume
    // request from a disk request.
    return DeviceTarget{DeviceKind::Volume, volume->diskId};
}

std::optional<DeviceTarget> findHostController(const machine::Machine& machine,
                                               std::string_view rest) {
    if (rest.size() != 4 || !equalIgnoringCase(rest.substr(0, 3), "HCD") ||
        !std::isdigit(static_cast<unsigned char>(rest[3]))) {
        return std::nullopt;
    }
    // One digit is all the length check allows, so HCD3 looks for hcdIndex 3 and HCD10 is refused.
    const int index = rest[3] - '0';
    for (const machine::Node& node : machine.nodes()) {
        if (node.kind == machine::NodeKind::HostController && node.hcdIndex == index) {
            return DeviceTarget{DeviceKind::HostController, node.id};
        }
    }
    return std::nullopt;
}

}  // namespace

bool isDeviceNamespaceName(std::string_view name) {
    return name.starts_with("\\\\.\\") || name.starts_with("\\\\?\\");
}

std::string diskInterfacePath(const machine::Node& disk) {
    std::string path = "\\\\?\\";
    for (char c : disk.instanceId) {
        path += c == '\\' ? '#' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    path += '#';
    path += kDiskInterfaceClass;
    return path;
}

std::optional<DeviceTarget> findDevice(const machine::Machine& machine, std::string_view name) {
    if (!isDeviceNamespaceName(name)) {
        return std::nullopt;
    }
    // Both prefixes are four characters long, and the check above guarantees that they are there.
    const std::string_view rest = name.substr(4);
    if (auto volume = findVolume(machine, rest)) {
        return volume;
    }
    if (auto controller = findHostController(machine, rest)) {
        return controller;
    }
    for (const machine::Node& node : machine.nodes()) {
        // Without the test for an empty name, a bare prefix would open the first hub that has
        // none.
        if (node.kind == machine::NodeKind::Hub && !node.hubName.empty() &&
            equalIgnoringCase(rest, node.hubName)) {
            return DeviceTarget{DeviceKind::Hub, node.id};
        }
        if (node.kind == machine::NodeKind::Disk &&
            equalIgnoringCase(name, diskInterfacePath(node))) {
            return DeviceTarget{DeviceKind::Disk, node.id};
        }
        if (node.kind == machine::NodeKind::Hid && equalIgnoringCase(name, node.hidPath)) {
            return DeviceTarget{DeviceKind::HidInterface, node.id};
        }
    }
    return std::nullopt;
}

}  // namespace kestro::win32
