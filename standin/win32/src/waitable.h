// Kernel objects that a thread can wait for, and the completion of overlapped operations. All of
// them share one dispatcher lock; a state change under the lock wakes only the threads that wait
// for what changed: the waiters of that object, or the threads that wait for a completion.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "handle_table.h"

namespace kestro::win32 {

class WaitableObject : public KernelObject {
  public:
    // Under the dispatcher lock: true when a wait on the object is satisfied now; takes what
    // the wait consumes (an auto-reset event's signal, a mutex's ownership).
    virtual bool trySatisfyWait() = 0;
    // Under the dispatcher lock, after a change that may satisfy a wait: wakes the object's
    // waiters.
    void wakeWaiters() { changed_.notify_all(); }
    std::condition_variable& changed() { return changed_; }

  private:
    std::condition_variable changed_;
};

std::mutex& dispatcherMutex();

// The condition of the threads that wait for an overlapped operation to complete.
std::condition_variable& completionCondition();

// Under the dispatcher lock: signals the event behind `event` (ignored when it is no event), as
// the completion of an overlapped operation does.
void signalEventLocked(HANDLE event);
// Under the dispatcher lock: resets it, as the start of an overlapped operation does.
void resetEventLocked(HANDLE event);

std::chrono::steady_clock::duration machineToHost(std::chrono::milliseconds machineTime);

// Waits on `condition` under `lock` (of the dispatcher mutex) until `ready` holds or the
// machine-time limit passes (none: no limit). Returns the last value of `ready`.
template <typename Ready>
bool waitUntilReady(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                    std::optional<std::chrono::milliseconds> limit, Ready ready) {
    if (!limit) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_until(lock, std::chrono::steady_clock::now() + machineToHost(*limit),
                                ready);
}

}  // namespace kestro::win32
