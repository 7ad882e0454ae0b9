// A simulated machine of its own for a fuzz target that writes files: made in a fresh temporary
// folder on first use, named by KESTRO_MACHINE for the rest of the run, removed at exit. A
// target unpacks into a folder of the machine and then checks that nothing else in the whole
// machine changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

namespace kestro::fuzz {

// The machine's folder on this host; its system drive reports `freeBytes` free, so that an
// archive cannot make a run write without bound.
const std::filesystem::path& scratchMachine(uint64_t freeBytes);

// Every file, folder and link below `root` (links not followed).
std::set<std::filesystem::path> entriesBelow(const std::filesystem::path& root);

// Aborts, naming the entry, when an entry below `root` is neither in `before` nor below
// `destination`, or when a link below `destination` leads out of it (following the links it
// leads through; a loop of links leads nowhere).
void requireNothingOutside(const std::filesystem::path& root,
                           const std::set<std::filesystem::path>& before,
                           const std::filesystem::path& destination);

}  // namespace kestro::fuzz
