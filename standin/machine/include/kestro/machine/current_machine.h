// The machine the stand-ins serve: the one named by KESTRO_MACHINE, re-read whenever its
// description file is replaced (plug and unplug save a new file).
#pragma once

#include <memory>

#include "kestro/machine/machine.h"

namespace kestro::machine {

// The current machine; an empty machine (no devices, no folders) when KESTRO_MACHINE is unset
// or its description cannot be read.
std::shared_ptr<const Machine> currentMachine();

}  // namespace kestro::machine
