// Builds simulated machines for tests in a few lines:
//   MachineBuilder(dir).add(Shape::KestroEmeaVx20, {.drive = "E:"}).save();
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"

namespace kestro::machine {

class MachineBuilder {
  public:
    // Starts an empty machine in `root` (created when missing).
    explicit MachineBuilder(const std::filesystem::path& root) : machine_(Machine::create(root)) {}

    MachineBuilder& timeFactor(double factor) {
        machine_.setTimeFactor(factor);
        return *this;
    }

    MachineBuilder& uiLanguage(uint16_t language) {
        machine_.setUiLanguage(language);
        return *this;
    }

    MachineBuilder& systemFreeBytes(uint64_t bytes) {
        machine_.setSystemFreeBytes(bytes);
        return *this;
    }

    MachineBuilder& systemLanguage(uint16_t language) {
        machine_.setSystemLanguage(language);
        return *this;
    }

    // Connections that a dongle opens to `port` of the receiver at `address` lead to
    // `loopbackPort` on this host.
    MachineBuilder& receiver(const std::string& address, uint16_t port, uint16_t loopbackPort) {
        machine_.mapReceiverPort({address, port, loopbackPort});
        return *this;
    }

    MachineBuilder& add(Shape shape, const PlugOptions& options = {}) {
        plugged_.push_back(plug(machine_, shape, options));
        return *this;
    }

    // The volume on `drive` ("E:") is write-protected or not, and reports `freeBytes` (none: the
    // host's figure). Throws std::invalid_argument when the drive has no volume.
    MachineBuilder& volumeState(const std::string& drive, bool writeProtected,
                                std::optional<uint64_t> freeBytes = std::nullopt) {
        if (drive.empty() || !machine_.setVolumeState(drive[0], writeProtected, freeBytes)) {
            throw std::invalid_argument("no volume on drive " + drive);
        }
        return *this;
    }

    // Pulls the device `plugId` out: its nodes and volumes leave the description.
    MachineBuilder& remove(const std::string& plugId) {
        machine_.removePlugged(plugId);
        return *this;
    }

    // The devices added so far, in order.
    const std::vector<PlugResult>& plugged() const { return plugged_; }

    // The machine as built so far, not yet written.
    const Machine& machine() const { return machine_; }

    // Writes the description and returns the machine.
    const Machine& save() {
        machine_.save();
        return machine_;
    }

  private:
    Machine machine_;
    std::vector<PlugResult> plugged_;
};

}  // namespace kestro::machine
