/*
 * Keeps a background thread calling save on the builder and then currentMachine, until
 * destruction.
 */
#include "kestro_test/description_replacer.h"

#include "kestro/machine/current_machine.h"

namespace kestro::test {

DescriptionReplacer::DescriptionReplacer(machine::MachineBuilder& builder)
    : thread_([this, &builder] {
          while (!stop_.load()) {
              builder.save();
              machine::currentMachine();
          }
      }) {}

// The flag comes first, or join would never return. The builder must outlive this object.
DescriptionReplacer::~DescriptionReplacer() {
    stop_.store(true);
    thread_.join();
}

}  // namespace kestro::test
