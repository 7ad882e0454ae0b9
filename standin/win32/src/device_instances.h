// DEVINST values of the configuration manager: one number per machine node id, the same for
// the whole life of the process.
#pragma once

#include <optional>
#include <string>

#include "kestro_win32/base_types.h"

namespace kestro::win32 {

DWORD devInstOf(const std::string& nodeId);

// The node id behind a DEVINST handed out before; none for other numbers.
std::optional<std::string> nodeIdOf(DWORD devInst);

}  // namespace kestro::win32
