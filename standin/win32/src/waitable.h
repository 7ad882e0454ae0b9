// Kernel objects that a thread can wait for, and the completion of overlapped operations. All of
// them share one dispatcher lock; a state change under the lock wakes only the threads that wait
// for what changed: the waiters of that object, or the threads that wait for a completion.
//
// A thread that waits for a HID read need not be woken by the interface's I/O thread: it takes
// the reports off the device's socket itself while it waits (see WaitServer), sleeping in poll()
// rather than on a condition, and is woken through a descriptor (see PollWaiter).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "handle_table.h"

namespace kestro::win32 {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;  // none: no limit

// Something whose pending operations a waiting thread can complete itself while it waits.
class WaitServer {
  public:
    virtual ~WaitServer() = default;
    // Called without the dispatcher lock: waits in the calling thread until `ready` (checked
    // under the dispatcher lock, as a condition's predicate) holds or `deadline` passes, and
    // serves the object's pending operations meanwhile. `waitingFor` (the object or OVERLAPPED
    // waited for) is what other threads' changes wake the waiter for. Returns the last value of
    // `ready`, or nothing when the caller must wait as usual (another thread serves already).
    virtual std::optional<bool> serveWait(const void* waitingFor, Deadline deadline,
                                          const std::function<bool()>& ready) = 0;
};

// A thread waiting in poll() for `waitingFor`: a change to it writes to `wakeDescriptor` (an
// eventfd), unless the change is made by the waiting thread itself.
struct PollWaiter {
    const void* waitingFor;
    int wakeDescriptor;
    std::thread::id thread = std::this_thread::get_id();
};

// Under the dispatcher lock.
void addPollWaiter(const PollWaiter& waiter);
void removePollWaiter(const PollWaiter& waiter);
void wakePollWaiters(const void* changed);

class WaitableObject : public KernelObject {
  public:
    // Under the dispatcher lock: true when a wait on the object is satisfied now; takes what
    // the wait consumes (an auto-reset event's signal, a mutex's ownership).
    virtual bool trySatisfyWait() = 0;
    // Under the dispatcher lock: what can serve a wait on the object in the waiting thread
    // (the HID interface of a read whose event this is); null: nothing.
    virtual std::shared_ptr<WaitServer> waitServer() { return nullptr; }
    // Under the dispatcher lock, after a change that may satisfy a wait: wakes the object's
    // waiters.
    void wakeWaiters() {
        changed_.notify_all();
        wakePollWaiters(this);
    }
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
// Under the dispatcher lock: resets it, as the start of an overlapped operation does; a wait on
// the event can then be served by `server` (the device that will complete the operation).
void resetEventLocked(HANDLE event, std::weak_ptr<WaitServer> server = {});

std::chrono::steady_clock::duration machineToHost(std::chrono::milliseconds machineTime);

// The host time at which a wait with this machine-time limit (none: no limit) ends.
inline Deadline deadlineAfter(std::optional<std::chrono::milliseconds> limit) {
    if (!limit) {
        return std::nullopt;
    }
    return std::chrono::steady_clock::now() + machineToHost(*limit);
}

// Waits on `condition` under `lock` (of the dispatcher mutex) until `ready` holds or `deadline`
// passes. Returns the last value of `ready`.
template <typename Ready>
bool waitUntilReady(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                    Deadline deadline, Ready ready) {
    if (!deadline) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_until(lock, *deadline, ready);
}

// Waits for `ready` (checked under the dispatcher lock) in the calling thread: served by `server`
// when there is one that can, else on `condition`. Called without the dispatcher lock.
bool waitServedOrOnCondition(WaitServer* server, const void* waitingFor,
                             std::condition_variable& condition, Deadline deadline,
                             const std::function<bool()>& ready);

}  // namespace kestro::win32
