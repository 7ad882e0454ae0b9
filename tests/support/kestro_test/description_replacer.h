// Keeps replacing a machine's description from a thread of its own while it lives, each time
// reading it back through the process's current machine, so that the machine every other call
// holds is dropped and freed as it would be while dongles restart and sticks come and go.
#pragma once

#include <atomic>
#include <thread>

#include "kestro/machine/machine_builder.h"

namespace kestro::test {

class DescriptionReplacer {
  public:
    // `builder` is saved over and over; nothing else may change it while the replacer lives.
    explicit DescriptionReplacer(machine::MachineBuilder& builder);
    ~DescriptionReplacer();
    DescriptionReplacer(const DescriptionReplacer&) = delete;
    DescriptionReplacer& operator=(const DescriptionReplacer&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kestro::test
