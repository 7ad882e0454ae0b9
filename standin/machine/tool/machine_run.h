// "kestro-machine run" and "kestro-machine stop": programs run as processes of a simulated
// machine, so that the machine's process snapshots, terminations by name and killall reach them
// (and nothing else on the host).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestro::machine {

// Runs `argv` (argv[0] looked up on PATH when it has no "/") with KESTRO_MACHINE naming the
// machine in `folder`, as an entry of its process table, and waits for it. SIGINT, SIGTERM and
// SIGHUP received meanwhile are passed on to the program's process group. The program's exit
// code; 128 + the signal when a signal ended it; 127 when it cannot be started.
int runInMachine(const std::filesystem::path& folder, std::vector<std::string> argv);

// Ends every process of the machine's process table and waits (bounded) until they are gone;
// how many were ended.
int stopMachineProcesses(const std::filesystem::path& folder);

}  // namespace kestro::machine
