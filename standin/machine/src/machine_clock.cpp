#include "kestro/machine/machine_clock.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include "kestro/machine/current_machine.h"
#include "kestro/machine/machine.h"

namespace kestro::machine {

namespace {

// The KESTRO_MACHINE entry of the environment where it was last found: the environment block,
// the entry's place in it and the entry's text. setenv and unsetenv put a new text in the place,
// move the entries after a removed one, or give the process a new block, and never change a text
// they once stored, so an unchanged triple is the unchanged variable, seen without searching
// the environment.
class MachineVariable {
  public:
    bool unchanged() const {
        return entry_ != nullptr && ::environ == block_ && block_[index_] == entry_;
    }
    // Looks the variable up afresh; its value, or empty when unset.
    std::string find() {
        const size_t nameLength = std::strlen(kMachineVariable);
        block_ = ::environ;
        entry_ = nullptr;
        for (size_t index = 0; block_ != nullptr && block_[index] != nullptr; ++index) {
            const char* entry = block_[index];
            if (std::strncmp(entry, kMachineVariable, nameLength) == 0 &&
                entry[nameLength] == '=') {
                index_ = index;
                entry_ = entry;
                return entry + nameLength + 1;
            }
        }
        return {};
    }

  private:
    char** block_ = nullptr;
    size_t index_ = 0;
    const char* entry_ = nullptr;  // null: the variable was unset (looked up on every call)
};

// The time factor of the current machine, read again only when KESTRO_MACHINE changed or
// something in the machine folder changed (a save replaces the description). A watch on the
// folder tells of changes: the kernel queues the event before the save's rename returns, so a
// change is seen by the next call, and a call without one costs a read of the watch that finds
// nothing, the one system call of a call.
class TimeFactorCache {
  public:
    double factor() {
        std::lock_guard lock(mutex_);
        if (!known_ || !variable_.unchanged()) {
            std::string folder = variable_.find();
            if (!known_ || folder != folder_) {
                return reload(std::move(folder));
            }
        }
        if (folder_.empty() || (watch_ >= 0 && !changed())) {
            return factor_;
        }
        return reload(folder_);
    }

  private:
    // Whether events came since the last call; takes them all.
    bool changed() {
        bool any = false;
        char events[4096];
        for (;;) {
            const ssize_t length = ::read(inotify_, events, sizeof events);
            if (length > 0) {
                any = true;
                continue;
            }
            if (length < 0 && errno == EINTR) {
                continue;
            }
            // Nothing more queued; an overflowed or failed watch counts as a change.
            return any || (length < 0 && errno != EAGAIN);
        }
    }

    double reload(std::string folder) {
        watchFolder(folder);  // afresh: the folder may have been replaced
        // Drained before the read: a change during the read is seen by the next call.
        changed();
        factor_ = currentMachine()->timeFactor();
        folder_ = std::move(folder);
        known_ = true;
        return factor_;
    }

    void watchFolder(const std::string& folder) {
        if (inotify_ < 0) {
            inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        }
        if (inotify_ < 0) {
            return;
        }
        if (watch_ >= 0) {
            ::inotify_rm_watch(inotify_, watch_);
            watch_ = -1;
        }
        if (!folder.empty()) {
            // Without a watch (the folder does not exist yet) every call reads the description.
            watch_ = ::inotify_add_watch(inotify_, folder.c_str(),
                                         IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE |
                                             IN_DELETE_SELF | IN_MOVE_SELF);
        }
    }

    std::mutex mutex_;
    MachineVariable variable_;
    int inotify_ = -1;
    int watch_ = -1;
    bool known_ = false;
    std::string folder_;
    double factor_ = 1.0;
};

double currentFactor() {
    // Never destroyed: threads that the process leaves running keep reading the clock while
    // exit() runs the static destructors.
    static auto* const cache = new TimeFactorCache;
    return cache->factor();
}

}  // namespace

MachineClock::duration MachineClock::now() {
    const auto host = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<duration>(std::chrono::duration<double, std::nano>(host) /
                                                currentFactor());
}

std::chrono::steady_clock::duration MachineClock::toHost(duration machineTime) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::nano>(machineTime) * currentFactor());
}

}  // namespace kestro::machine
