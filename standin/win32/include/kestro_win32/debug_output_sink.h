// For tests: what the process has handed to OutputDebugStringA.
#pragma once

#include <string>

namespace kestro::win32 {

// Every text passed to OutputDebugStringA since the last call, concatenated in order; the
// captured text is cleared.
std::string takeDebugOutput();

}  // namespace kestro::win32
