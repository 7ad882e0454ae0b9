// The volumes of the simulated machine as a macOS program sees them: mounted at
// "/Volumes/<name>", while on the host they lie in the machine's own "Volumes" folder. Every
// other path (the home folder, the temporary folder) is the host's path into the machine.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestro::macos {

// The host path of a macOS path: "/Volumes/<name>/..." becomes the machine's volume folder;
// any other path stays as it is (also every path when no machine is set).
std::filesystem::path toHostPath(std::string_view macPath);

// The macOS form of a host path: a path inside the machine's volume folders becomes
// "/Volumes/<name>/..."; any other path stays as it is.
std::string toMacPath(const std::filesystem::path& hostPath);

}  // namespace kestro::macos
