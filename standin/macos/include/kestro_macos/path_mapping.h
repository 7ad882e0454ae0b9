// The one place where the macOS paths of the macOS flavour meet the host's file system. The
// volumes of the simulated machine are mounted at "/Volumes/<name>" and the users' home folders
// lie in "/Users" for the program, while on the host they lie in the machine's own folder. Every
// other path (the temporary folder, the host's own files) is the host's path. The stand-in calls
// that report paths (statfs, DiskArbitration, bundles, the home folder) give the macOS form; the
// product's own C file calls reach toHostPath through the link (c_file_calls.cpp), its Qt and C++
// library file calls through the programs' path seams.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestro::macos {

// Whether `path` is one that toHostPath maps (it lies under "/Volumes" or "/Users"). Answers
// without reading the machine, so the file calls of the stand-ins themselves never come back
// here.
bool isMappedPath(std::string_view path);

// The host path of a macOS path: "/Volumes/<name>/..." becomes the machine's volume folder,
// "/Users/<user>/..." the machine's home folder; any other path stays as it is (also every path
// when no machine is set).
std::filesystem::path toHostPath(std::string_view macPath);

// The macOS form of a host path: a path inside the machine's volume folders becomes
// "/Volumes/<name>/...", one inside its users' folders "/Users/<user>/..."; any other path stays
// as it is.
std::string toMacPath(const std::filesystem::path& hostPath);

}  // namespace kestro::macos
