// macOS programs put shared temporary files into "/tmp/". Built against the stand-ins, they ask
// here instead, so that a test's files land in its own simulated machine and never in the
// host's /tmp.
#pragma once

#include <string>
#include <string_view>

namespace kestro::macos {

// The simulated machine's temporary folder with a trailing "/"; "/tmp/" when no machine is set.
std::string temporaryFolder();

// The path by which this process binds or reaches the local socket `name` of the temporary
// folder: short enough for a socket's address however deep the machine lies (see
// kestro/machine/local_socket_address.h), and valid for as long as the folder stays.
std::string temporarySocketPath(std::string_view name);

}  // namespace kestro::macos
