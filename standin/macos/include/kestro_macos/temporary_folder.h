// macOS programs put shared temporary files into "/tmp/". Built against the stand-ins, they ask
// here instead, so that a test's files land in its own simulated machine and never in the
// host's /tmp.
#pragma once

#include <string>

namespace kestro::macos {

// The simulated machine's temporary folder with a trailing "/"; "/tmp/" when no machine is set.
std::string temporaryFolder();

}  // namespace kestro::macos
