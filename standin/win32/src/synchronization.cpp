/*
 * Implements events, mutexes and waits over one process-wide lock. State changes happen under
 * dispatcherMutex(), a change that can satisfy a wait calls wakeWaiters, and WaitForSingleObject
 * waits until trySatisfyWait succeeds or the deadline passes. An event may name a WaitServer,
 * which gets the first chance to carry out the wait before the condition variable is used. Threads
 * that sleep on a descriptor register as poll waiters and are woken by a write to it.
 */
#include "kestro_win32/synchronization.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "kestro/machine/machine_clock.h"
#include "kestro_win32/errors.h"
#include "waitable.h"

namespace kestro::win32 {

// One lock covers event state, mutex ownership and the poll waiter list, so a waiter's test and a
// signal cannot interleave.
std::mutex& dispatcherMutex() {
    static auto* mutex = new std::mutex;  // outlives every static destructor
    return *mutex;
}

std::condition_variable& completionCondition() {
    static auto* condition = new std::condition_variable;  // outlives every static destructor
    return *condition;
}

// Win32 timeouts count machine time, so they must be converted here before a host sleep uses them.
std::chrono::steady_clock::duration machineToHost(std::chrono::milliseconds machineTime) {
    return machine::MachineClock::toHost(machineTime);
}

namespace {

// Under the dispatcher lock; few at a time (a thread per HID handle at most).
std::vector<const PollWaiter*>& pollWaiters() {
    static auto* waiters = new std::vector<const PollWaiter*>;  // outlives static destructors
    return *waiters;
}

}  // namespace

// Keeps the address only: the waiter must stay alive and in place until removePollWaiter gets the
// same object. The caller holds the dispatcher lock, as for the next two functions, since none of
// them locks.
void addPollWaiter(const PollWaiter& waiter) {
    pollWaiters().push_back(&waiter);
}

void removePollWaiter(const PollWaiter& waiter) {
    std::erase(pollWaiters(), &waiter);
}

void wakePollWaiters(const void* changed) {
    const auto self = std::this_thread::get_id();
    for (const PollWaiter* waiter : pollWaiters()) {
        // The calling thread is running, not asleep in its poll, so it needs no wake-up.
        if (waiter->waitingFor == changed && waiter->thread != self) {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t ignored = ::write(waiter->wakeDescriptor, &one, sizeof one);
        }
    }
}

// Must be entered without the dispatcher lock, because the fallback takes it and std::mutex is not
// recursive.
bool waitServedOrOnCondition(WaitServer* server, const void* waitingFor,
                             std::condition_variable& condition, Deadline deadline,
                             const std::function<bool()>& ready) {
    if (server != nullptr) {
        // A value from the server is final, false included; only an empty optional falls through
        // to the condition.
        if (const auto served = server->serveWait(waitingFor, deadline, ready)) {
            return *served;
        }
    }
    std::unique_lock lock(dispatcherMutex());
    return waitUntilReady(condition, lock, deadline, ready);
}

namespace {

// The signal is a single flag, so setting an event twice before a wait releases an auto-reset wait
// once. A manual-reset event stays signalled until it is reset.
class EventObject : public WaitableObject {
  public:
    EventObject(bool manualReset, bool signalled)
        : manualReset_(manualReset), signalled_(signalled) {}

    // Tests and consumes in one step, which needs the dispatcher lock; otherwise two threads could
    // both take one auto-reset signal.
    bool trySatisfyWait() override {
        if (!signalled_) {
            return false;
        }
        if (!manualReset_) {
            signalled_ = false;
        }
        return true;
    }
    void set(bool signalled) { signalled_ = signalled; }
    // Null once the server is gone, and the wait then uses the condition.
    std::shared_ptr<WaitServer> waitServer() override { return server_.lock(); }
    void setWaitServer(std::weak_ptr<WaitServer> server) { server_ = std::move(server); }

  private:
    const bool manualReset_;
    bool signalled_;
    std::weak_ptr<WaitServer> server_;  // of the pending operation that will signal the event
};

// Owned by one thread at a time, recursively, as a Windows mutex is.
class MutexObject : public WaitableObject {
  public:
    explicit MutexObject(bool owned) {
        if (owned) {
            owner_ = std::this_thread::get_id();
            count_ = 1;
        }
    }

    // Each successful wait adds one to count_, to be matched by a release. A mutex created owned
    // and then waited on once by its owner has count 2 and needs two releases.
    bool trySatisfyWait() override {
        const auto self = std::this_thread::get_id();
        // owner_ keeps its old value after the last release, so count_ alone tells whether the
        // mutex is free.
        if (count_ != 0 && owner_ != self) {
            return false;
        }
        owner_ = self;
        ++count_;
        return true;
    }
    bool release() {
        if (count_ == 0 || owner_ != std::this_thread::get_id()) {
            return false;
        }
        --count_;
        return true;
    }

  private:
    std::thread::id owner_;
    unsigned count_ = 0;
};

}  // namespace

}  // namespace kestro::win32

namespace kestro::win32 {

// The caller holds the dispatcher lock. The server is dropped because its operation is over, and a
// handle that is not an event is ignored.
void signalEventLocked(HANDLE event) {
    if (auto object = std::dynamic_pointer_cast<EventObject>(lookupObject(event))) {
        object->set(true);
        object->setWaitServer({});
        object->wakeWaiters();
    }
}

// The caller holds the dispatcher lock, so no waiter sees the event cleared but still without its
// new server.
void resetEventLocked(HANDLE event, std::weak_ptr<WaitServer> server) {
    if (auto object = std::dynamic_pointer_cast<EventObject>(lookupObject(event))) {
        object->set(false);
        object->setWaitServer(std::move(server));
    }
}

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                               LPCSTR) {
    return registerObject(
        std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

namespace {

BOOL setEventState(HANDLE event, bool signalled) {
    auto object = lookup<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    std::lock_guard lock(dispatcherMutex());
    object->set(signalled);
    if (signalled) {
        object->wakeWaiters();  // a reset satisfies no wait
    }
    return TRUE;
}

}  // namespace

extern "C" BOOL SetEvent(HANDLE hEvent) {
    return setEventState(hEvent, true);
}

extern "C" BOOL ResetEvent(HANDLE hEvent) {
    return setEventState(hEvent, false);
}

extern "C" HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR) {
    return registerObject(std::make_shared<MutexObject>(bInitialOwner != FALSE));
}

extern "C" BOOL ReleaseMutex(HANDLE hMutex) {
    auto mutex = lookup<MutexObject>(hMutex);
    if (!mutex) {
        return FALSE;
    }
    std::lock_guard lock(dispatcherMutex());
    if (!mutex->release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // Also runs after an inner release; a woken thread then finds count_ above 0 and keeps
    // waiting.
    mutex->wakeWaiters();
    return TRUE;
}

extern "C" DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    auto object = lookup<WaitableObject>(hHandle);
    if (!object) {
        return WAIT_FAILED;
    }
    // INFINITE is singled out because as a plain number it would mean a timeout of about 49.7
    // days.
    const Deadline deadline = deadlineAfter(
        dwMilliseconds == INFINITE ? std::nullopt
                                   : std::optional(std::chrono::milliseconds(dwMilliseconds)));
    std::shared_ptr<WaitServer> server;
    {
        // The lock covers only this read, as the wait takes it again. The shared pointer keeps the
        // server alive during serveWait.
        std::lock_guard lock(dispatcherMutex());
        server = object->waitServer();
    }
    return waitServedOrOnCondition(server.get(), object.get(), object->changed(), deadline,
                                   [&] { return object->trySatisfyWait(); })
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

extern "C" void Sleep(DWORD dwMilliseconds) {
    std::this_thread::sleep_for(machineToHost(std::chrono::milliseconds(dwMilliseconds)));
}
