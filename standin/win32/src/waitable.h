// Kernel objects that a thread can wait for. All of them share one dispatcher lock and one
// condition: a state change under the lock wakes every waiter, which then checks its own
// object. Simple, and fast enough for the handful of waiters a test process has.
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
};

std::mutex& dispatcherMutex();

// Wakes every waiter; call after a state change made under the dispatcher lock.
void notifyWaiters();

// Under the dispatcher lock: signals the event behind `event` (ignored when it is no event), as
// the completion of an overlapped operation does.
void signalEventLocked(HANDLE event);
// Under the dispatcher lock: resets it, as the start of an overlapped operation does.
void resetEventLocked(HANDLE event);

// Waits under `lock` (of the dispatcher mutex) until `ready` holds or the machine-time limit
// passes (none: no limit). Returns the last value of `ready`.
template <typename Ready>
bool waitUntilReady(std::unique_lock<std::mutex>& lock,
                    std::optional<std::chrono::milliseconds> limit, Ready ready);

// Implementation detail of waitUntilReady: the condition all waiters share.
std::condition_variable& dispatcherCondition();
std::chrono::steady_clock::duration machineToHost(std::chrono::milliseconds machineTime);

template <typename Ready>
bool waitUntilReady(std::unique_lock<std::mutex>& lock,
                    std::optional<std::chrono::milliseconds> limit, Ready ready) {
    if (!limit) {
        dispatcherCondition().wait(lock, ready);
        return true;
    }
    return dispatcherCondition().wait_until(
        lock, std::chrono::steady_clock::now() + machineToHost(*limit), ready);
}

}  // namespace kestro::win32
