// The process table of the simulated machine: the programs started inside it. Each process is
// one file in the machine's "processes" folder, so every program that runs on the machine (and
// the tests that watch it) sees the same table. Process snapshots and terminations of the
// stand-ins see only these entries: nothing on the host outside the machine is ever listed or
// ended through them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestro/machine/machine.h"

namespace kestro::machine {

// Identity of a host process: its pid and its start time (clock ticks after boot), so that a
// pid reused by an unrelated process is never taken for the one that was started.
struct HostProcess {
    int pid = 0;
    uint64_t startTime = 0;

    bool operator==(const HostProcess&) const = default;

    // The identity of host process `pid`, also when it has ended but its parent has not
    // collected it yet; none when no such process exists.
    static std::optional<HostProcess> of(int pid);
    // True while the process runs: it exists, is this very process and has not ended.
    bool isRunning() const;
};

struct ProcessEntry {
    uint32_t pid = 0;         // machine process id
    std::string imageName;    // executable file name ("mendor.exe")
    std::string windowsPath;  // "C:\Users\Public\Velmo\manualUpdateKestro\mendor.exe"
    std::string commandLine;  // the full command line as the starter passed it
    // The host process that runs the program. None when the executable is no host program:
    // such a process stays in the table until it is terminated.
    std::optional<HostProcess> host;
};

class ProcessTable {
  public:
    // The table of `machine`; a machine without a folder has an empty table that takes nothing.
    explicit ProcessTable(const Machine& machine);

    // Records a process (its pid is assigned here) and returns the entry as stored. Throws
    // std::runtime_error when the machine has no folder or the entry cannot be written.
    ProcessEntry add(ProcessEntry entry) const;

    // The processes that still run, in pid order. Entries whose host process is gone are
    // dropped from the table on the way.
    std::vector<ProcessEntry> list() const;

    // The running process `pid`, if any.
    std::optional<ProcessEntry> find(uint32_t pid) const;

    // Ends process `pid`: its host process (with the children it started, which form its
    // process group) is killed after its identity is checked, and the entry is removed.
    // False when no such process runs.
    bool terminate(uint32_t pid) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace kestro::machine
