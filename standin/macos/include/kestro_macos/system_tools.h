// The command-line tools of the simulated macOS machine (open, killall). Programs of the macOS
// flavour run "/usr/bin/<tool>"; built against the stand-ins they run the machine's own tool
// instead, which starts and ends only processes of the simulated machine.
#pragma once

#include <string>

namespace kestro::macos {

// The path of the machine's tool `name` ("open", "killall"): the program "kestro-macos-<name>"
// built beside this library.
std::string systemToolPath(const std::string& name);

}  // namespace kestro::macos
