// Starting host programs that run as processes of the simulated machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::machine {

// Starts `argv` (argv[0] looked up on PATH when it has no "/") as the leader of a process
// group of its own, so that ending the group ends the program and whatever it started and
// nothing else; in `folder` when one is given, with no signals blocked. The host pid, or none
// with `error` set to the errno of the failure.
std::optional<int> spawnInOwnProcessGroup(std::vector<std::string> argv,
                                          const std::optional<std::filesystem::path>& folder,
                                          int& error);

}  // namespace kestro::machine
