// The IOKit service plane of the simulated machine. Every device node of the machine is an
// entry, in the machine's own parent order; below each Disk node hangs its whole-disk media
// ("diskN"), and below that the media of each volume on it ("diskNs1"):
//   volume media -> whole-disk media -> Disk -> USB interface / USB device / controller -> ...
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io_objects.h"
#include "kestro/machine/machine.h"

namespace kestro::iokit {

class RegistryEntry final : public IoObject {
  public:
    enum class Kind { Node, WholeMedia, VolumeMedia };

    // `id` is the node id for Node and WholeMedia, the volume's BSD name for VolumeMedia.
    RegistryEntry(std::shared_ptr<const machine::Machine> machine, Kind kind, std::string id)
        : machine_(std::move(machine)), kind_(kind), id_(std::move(id)) {}

    std::optional<RegistryEntry> parent() const;
    std::vector<RegistryEntry> children() const;
    // The entry's properties, owned by the caller (CFType keys and values).
    CFDictionaryRef copyProperties() const;
    // The class that matching dictionaries name ("IOUSBDevice" for USB devices and hubs).
    std::string className() const;
    // The entry's name in the plane.
    std::string name() const;
    // Names the entry within its machine: equal keys, the same entry.
    std::string key() const { return std::to_string(static_cast<int>(kind_)) + ":" + id_; }
    // Whether the entry still exists in the current machine.
    bool attached() const;

    // Every entry of the machine's service plane.
    static std::vector<RegistryEntry> all(std::shared_ptr<const machine::Machine> machine);

  private:
    RegistryEntry related(Kind kind, std::string id) const { return {machine_, kind, id}; }

    std::shared_ptr<const machine::Machine> machine_;
    Kind kind_;
    std::string id_;
};

// Whether the entry holds every key and value of `matching` ("IOProviderClass" names its class).
bool matches(const RegistryEntry& entry, CFDictionaryRef matching);

}  // namespace kestro::iokit
