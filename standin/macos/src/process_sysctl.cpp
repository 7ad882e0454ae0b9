// The process table query and kill of the macOS flavour, answered from the simulated machine's
// process table. Host processes outside the machine are never listed or signalled.
#include <sys/sysctl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"

namespace {

using kestro::machine::ProcessTable;

// Takes a fresh snapshot on each call. Fields other than the pid and the name stay zero, and a
// name longer than p_comm is cut to fit with its terminator.
std::vector<kinfo_proc> machineProcesses() {
    const auto machine = kestro::machine::currentMachine();
    std::vector<kinfo_proc> entries;
    for (const auto& process : ProcessTable(*machine).list()) {
        kinfo_proc entry{};
        entry.kp_proc.p_pid = static_cast<pid_t>(process.pid);
        std::snprintf(entry.kp_proc.p_comm, sizeof entry.kp_proc.p_comm, "%s",
                      process.imageName.c_str());
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

extern "C" int kestro_sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp,
                             size_t) {
    if (name == nullptr || namelen < 3 || name[0] != CTL_KERN || name[1] != KERN_PROC ||
        name[2] != KERN_PROC_ALL || newp != nullptr) {
        errno = ENOTSUP;
        return -1;
    }
    if (oldlenp == nullptr) {
        errno = EFAULT;
        return -1;
    }
    // The table may have grown since the caller asked for the size, so a buffer sized by an
    // earlier call can still turn out too small.
    const std::vector<kinfo_proc> entries = machineProcesses();
    const size_t size = entries.size() * sizeof(kinfo_proc);
    if (oldp == nullptr) {
        *oldlenp = size;
        return 0;
    }
    // No partial list is copied: with room for two entries and three processes, the caller gets
    // ENOMEM and the size of three, ready for another try.
    if (*oldlenp < size) {
        *oldlenp = size;
        errno = ENOMEM;
        return -1;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(oldp, entries.data(), size);
    }
    *oldlenp = size;
    return 0;
}

extern "C" int kestro_kill(pid_t pid, int signal) {
    // For kill, pid 0 and negative pids address process groups, which are refused here along with
    // signals other than these three.
    if (pid < 1 || (signal != 0 && signal != SIGKILL && signal != SIGTERM)) {
        errno = EINVAL;
        return -1;
    }
    const auto machine = kestro::machine::currentMachine();
    const ProcessTable table(*machine);
    // Signal 0 only asks whether the process exists; SIGTERM and SIGKILL both end it through the
    // same call.
    const bool done = signal == 0 ? table.find(static_cast<uint32_t>(pid)).has_value()
                                  : table.terminate(static_cast<uint32_t>(pid));
    if (!done) {
        errno = ESRCH;
        return -1;
    }
    return 0;
}
