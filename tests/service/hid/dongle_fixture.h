// Dongles for HID tests: a simulated machine with dongle stand-ins serving each plugged device,
// and a bounded wait for the reports a dongle receives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "kestro/dongle/dongle.h"
#include "kestro_test/temporary_machine.h"

namespace kestro::test {

// Output reports one interface of a dongle received.
class ReceivedReports {
  public:
    void add(std::span<const uint8_t> report);
    // The report with this index, waiting up to 5 s for it; empty when it never came.
    std::vector<uint8_t> waitFor(size_t index);
    size_t count();

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::vector<uint8_t>> reports_;
};

struct ServedDongle {
    machine::PlugResult device;
    ReceivedReports keypad;
    ReceivedReports wifi;
    std::unique_ptr<dongle::Dongle> standIn;
};

class DongleMachine {
  public:
    DongleMachine() = default;

    // Plugs a device and serves it with a dongle stand-in that records what it receives.
    ServedDongle& add(machine::Shape shape, const machine::PlugOptions& options = {});

    TemporaryMachine& machine() { return machine_; }

  private:
    TemporaryMachine machine_;
    std::vector<std::unique_ptr<ServedDongle>> dongles_;
};

}  // namespace kestro::test
