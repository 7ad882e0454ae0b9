// A host of the function table inside a test: the table's entries by slot, the two callbacks
// recording their codes with bounded waits, and a simulated machine whose dongles are served by
// firmware stand-ins in this process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/topology.h"
#include "kestro_test/temporary_machine.h"
#include "tessaro/service_api.h"

namespace kestro::test {

// The entry in `slot`, called through its own type.
template <typename Entry>
Entry entryAt(unsigned slot) {
    return reinterpret_cast<Entry>(KestroServiceAPI_FuncGet()[slot]);
}

// Codes one callback gave, in order.
class ReceivedCodes {
  public:
    void add(uint32_t code);
    std::vector<uint32_t> codes();
    size_t count(uint32_t code);
    // Waits up to 20 s until `code` has been given `times` times in all.
    bool waitFor(uint32_t code, size_t times = 1);

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<uint32_t> codes_;
};

// The callbacks a test host hands to init, and what they received.
ReceivedCodes& buttonCodes();
ReceivedCodes& wifiCodes();
zd_KestroServiceCallBackFuncTag* recordingCallbacks();

// Threads of this process now.
size_t threadCount();

// The name the library uses for the volume of the machine's first dongle: its drive ("E:\") in
// the windows flavour, its mount folder in the macos flavour.
std::string volumeLibraryPath(const machine::Machine& machine);

// A simulated machine on a fast clock whose devices are served in this process.
class ServedMachine {
  public:
    static constexpr double kTimeFactor = 0.02;

    ServedMachine();

    // Plugs a device and serves it (devices without HID interfaces are not served).
    void add(machine::Shape shape, const machine::PlugOptions& options);
    // Pulls the device out: its nodes and volume leave the machine, then its interfaces fail.
    void unplug(size_t index);
    // Plugs a device of `shape` again in place of the one at `index`.
    void plugAgain(size_t index, machine::Shape shape, const machine::PlugOptions& options);

    // The machine as it is now.
    const machine::Machine& description() const { return description_; }
    dongle::DongleFirmware& dongle(size_t index) { return *served_.at(index).firmware; }

  private:
    struct Served {
        machine::PlugResult device;
        std::unique_ptr<dongle::DongleFirmware> firmware;
    };

    void serve(size_t index, const machine::PlugResult& device);

    TemporaryMachine machine_;
    machine::Machine description_;
    std::vector<Served> served_;
};

}  // namespace kestro::test
