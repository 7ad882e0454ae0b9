#include "kestro/machine/machine_clock.h"

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include "kestro/machine/current_machine.h"

namespace kestro::machine {

namespace {

// The time factor of the current machine, read again only when KESTRO_MACHINE names another
// folder or something in the machine folder changed (a save replaces the description). A watch
// on the folder tells of changes: the kernel queues the event before the save's rename returns,
// so a change is seen by the next call, and a call without one costs a read of the watch that
// finds nothing instead of a stat of the description.
class TimeFactorCache {
  public:
    double factor() {
        const std::optional<std::filesystem::path> root = Machine::currentRoot();
        const std::string folder = root ? root->string() : std::string();
        std::lock_guard lock(mutex_);
        if (known_ && folder == folder_ && (folder.empty() || (watch_ >= 0 && !changed()))) {
            return factor_;
        }
        watchFolder(folder);  // afresh: the folder may have been replaced
        // Drained before the read: a change during the read is seen by the next call.
        changed();
        factor_ = currentMachine()->timeFactor();
        folder_ = folder;
        known_ = true;
        return factor_;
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
