// Starting host programs that run as processes of the simulated machine.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestro::machine {

// Starts `argv` (argv[0] looked up on PATH when it has no "/") as the leader of a process
// group of its own, so that ending the group ends the program and whatever it started and
// nothing else; in `folder` when one is given, with no signals blocked. The program waits at a
// gate until `admit` (when given) has returned true for its host pid, so that what the caller
// records of it, such as its entry in the machine's process table, exists before the program's
// first instruction; when `admit` returns false or throws, the program ends at the closed gate
// (and is collected) and the call fails with ECANCELED or rethrows. The host pid, or none with
// `error` set to the errno of the failure.
std::optional<int> spawnInOwnProcessGroup(std::vector<std::string> argv,
                                          const std::optional<std::filesystem::path>& folder,
                                          int& error,
                                          const std::function<bool(int pid)>& admit = {});

}  // namespace kestro::machine
