// Run loops and version-0 sources. Every thread may have one loop; the main thread's loop is
// also reachable from other threads. A run sleeps on the loop's condition variable until a
// wake-up, a stop or its time limit, and performs the signalled sources of its mode outside
// any lock, so a perform may add, remove, signal or run loops itself. A loop may also hand out
// a descriptor that every wake-up makes readable, for an event loop that serves it (as a Mac's
// application event loop serves the main thread's run loop).
#include <CoreFoundation/CFRunLoop.h>

#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cf_object.h"
#include "cf_string.h"
#include "kestro/machine/machine_clock.h"
#include "kestro_macos/inspection.h"
#include "kestro_macos/run_loop_descriptor.h"

namespace kestro::cf {

namespace {

// Every run-loop state (modes, memberships, signals, runs in progress, wake-ups) changes under
// this one lock, so a loop and a source can never disagree about where the source is.
std::mutex& stateMutex() {
    static auto* mutex = new std::mutex;  // never destroyed: loops end during thread exit
    return *mutex;
}

// Longest time limit honoured; longer ones (CFRunLoopRun uses "forever") are cut to it.
constexpr double kLongestRunSeconds = 1e9;

class RunLoop;

class RunLoopSource final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    RunLoopSource(CFIndex order, const CFRunLoopSourceContext& context)
        : Object(typeId()), order_(order), context_(context) {
        if (context_.retain != nullptr && context_.info != nullptr) {
            context_.info = const_cast<void*>(context_.retain(context_.info));
        }
    }
    ~RunLoopSource() override {
        if (context_.release != nullptr && context_.info != nullptr) {
            context_.release(context_.info);
        }
    }

    CFIndex order() const { return order_; }
    void perform() const {
        if (context_.perform != nullptr) {
            context_.perform(context_.info);
        }
    }
    void scheduled(CFRunLoopRef loop, const std::string& mode) const {
        notify(context_.schedule, loop, mode);
    }
    void cancelled(CFRunLoopRef loop, const std::string& mode) const {
        notify(context_.cancel, loop, mode);
    }

    // Guarded by stateMutex().
    bool valid = true;
    bool signalled = false;
    std::vector<std::pair<RunLoop*, std::string>> memberships;

  private:
    void notify(void (*callback)(void*, CFRunLoopRef, CFRunLoopMode), CFRunLoopRef loop,
                const std::string& mode) const {
        if (callback != nullptr) {
            CFStringRef name = createString(mode);
            callback(context_.info, loop, name);
            CFRelease(name);
        }
    }

    const CFIndex order_;
    CFRunLoopSourceContext context_;
};

// One source leaving one mode of one loop: its cancel callback runs and the loop's reference
// is given back, both outside the state lock.
struct Departure {
    RunLoopSource* source;
    CFRunLoopRef loop;
    std::string mode;

    void complete() const {
        source->cancelled(loop, mode);
        CFRelease(refOf<CFRunLoopSourceRef>(source));
    }
};

class RunLoop final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    RunLoop() : Object(typeId()) {}
    ~RunLoop() override {
        std::vector<Departure> departures;
        {
            std::lock_guard lock(stateMutex());
            if (wakeUpDescriptor_ >= 0) {
                ::close(wakeUpDescriptor_);
            }
            for (auto& [mode, sources] : modes_) {
                for (RunLoopSource* source : sources) {
                    std::erase(source->memberships, std::pair<RunLoop*, std::string>(this, mode));
                    departures.push_back({source, self(), mode});
                }
            }
            modes_.clear();
        }
        for (const Departure& departure : departures) {
            departure.complete();
        }
    }

    CFRunLoopRef self() const { return refOf<CFRunLoopRef>(this); }

    void add(RunLoopSource& source, const std::string& mode) {
        {
            std::lock_guard lock(stateMutex());
            std::vector<RunLoopSource*>& sources = modes_[mode];
            if (!source.valid || std::ranges::find(sources, &source) != sources.end()) {
                return;
            }
            source.retain();
            sources.push_back(&source);
            source.memberships.emplace_back(this, mode);
        }
        source.scheduled(self(), mode);
    }

    void remove(RunLoopSource& source, const std::string& mode) {
        {
            std::lock_guard lock(stateMutex());
            if (!detach(source, mode)) {
                return;
            }
        }
        Departure{&source, self(), mode}.complete();
    }

    // Takes the source out of `mode` under the state lock; false when it was not there.
    bool detach(RunLoopSource& source, const std::string& mode) {
        auto found = modes_.find(mode);
        if (found == modes_.end() || std::erase(found->second, &source) == 0) {
            return false;
        }
        std::erase(source.memberships, std::pair<RunLoop*, std::string>(this, mode));
        return true;
    }

    CFRunLoopRunResult run(const std::string& mode, CFTimeInterval seconds,
                           bool returnAfterSourceHandled) {
        const auto deadline = std::chrono::steady_clock::now() + hostDuration(seconds);
        std::unique_lock lock(stateMutex());
        if (modes_[mode].empty()) {
            return kCFRunLoopRunFinished;
        }
        Run current;
        runs_.push_back(&current);
        const CFRunLoopRunResult result =
            runUntilDone(lock, modes_[mode], deadline, current, returnAfterSourceHandled);
        std::erase(runs_, &current);
        return result;
    }

    void stop() {
        std::lock_guard lock(stateMutex());
        if (!runs_.empty()) {
            runs_.back()->stopped = true;
            wake_.notify_all();
        }
    }

    void wakeUp() {
        std::lock_guard lock(stateMutex());
        wakeRequested_ = true;
        wake_.notify_all();
        announceWakeUp();
    }

    // Created on first use; a wake-up requested before that is announced on it at once.
    int wakeUpDescriptor() {
        std::lock_guard lock(stateMutex());
        if (wakeUpDescriptor_ < 0) {
            wakeUpDescriptor_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (wakeRequested_) {
                announceWakeUp();
            }
        }
        return wakeUpDescriptor_;
    }

  private:
    struct Run {
        bool stopped = false;
    };

    // Called with the lock held. The counter only saturates after 2^64 - 2 unread wake-ups, and
    // a full counter is readable anyway, so a failed write loses nothing.
    void announceWakeUp() const {
        if (wakeUpDescriptor_ >= 0) {
            const uint64_t one = 1;
            (void)!::write(wakeUpDescriptor_, &one, sizeof one);
        }
    }

    static std::chrono::steady_clock::duration hostDuration(CFTimeInterval seconds) {
        const double bounded = std::clamp(seconds, 0.0, kLongestRunSeconds);
        return machine::MachineClock::toHost(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(bounded)));
    }

    // Called with the lock held; returns with it held. `sources` stays valid: modes are never
    // erased while the loop lives.
    CFRunLoopRunResult runUntilDone(std::unique_lock<std::mutex>& lock,
                                    std::vector<RunLoopSource*>& sources,
                                    std::chrono::steady_clock::time_point deadline, Run& current,
                                    bool returnAfterSourceHandled) {
        while (true) {
            std::vector<RunLoopSource*> ready = takeSignalled(sources);
            if (!ready.empty()) {
                lock.unlock();
                for (RunLoopSource* source : ready) {
                    source->perform();
                    CFRelease(refOf<CFRunLoopSourceRef>(source));
                }
                lock.lock();
                if (returnAfterSourceHandled) {
                    return kCFRunLoopRunHandledSource;
                }
                continue;
            }
            if (current.stopped) {
                return kCFRunLoopRunStopped;
            }
            if (sources.empty()) {
                return kCFRunLoopRunFinished;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return kCFRunLoopRunTimedOut;
            }
            if (!wakeRequested_) {
                wake_.wait_until(lock, deadline, [&] { return wakeRequested_ || current.stopped; });
            }
            wakeRequested_ = false;
        }
    }

    // The signalled sources of a mode, retained, in their order; their signals are consumed.
    static std::vector<RunLoopSource*> takeSignalled(const std::vector<RunLoopSource*>& sources) {
        std::vector<RunLoopSource*> ready;
        for (RunLoopSource* source : sources) {
            if (source->signalled && source->valid) {
                source->signalled = false;
                source->retain();
                ready.push_back(source);
            }
        }
        std::ranges::stable_sort(ready, {}, &RunLoopSource::order);
        return ready;
    }

    std::map<std::string, std::vector<RunLoopSource*>> modes_;  // retained sources
    std::vector<Run*> runs_;                                    // runs in progress, innermost last
    bool wakeRequested_ = false;
    std::condition_variable wake_;
    int wakeUpDescriptor_ = -1;  // an eventfd, once asked for
};

RunLoop& loopOf(CFRunLoopRef rl, const char* call) {
    return const_cast<RunLoop&>(expect<RunLoop>(rl, call));
}

RunLoopSource& sourceOf(CFRunLoopSourceRef source, const char* call) {
    return const_cast<RunLoopSource&>(expect<RunLoopSource>(source, call));
}

bool onMainThread() {
    return ::syscall(SYS_gettid) == ::getpid();
}

RunLoop& mainLoop() {
    static auto* loop = new RunLoop;  // lives as long as the process
    return *loop;
}

// Called once, on the next thread whose own loop is released as it ends (see inspection.h).
std::atomic<void (*)(void)> threadLoopEndHook{nullptr};

// A thread's own loop, released when the thread ends.
struct ThreadLoop {
    RunLoop* loop = nullptr;
    ~ThreadLoop() {
        if (loop == nullptr) {
            return;
        }
        CFRelease(loop->self());
        if (void (*hook)(void) = threadLoopEndHook.exchange(nullptr)) {
            hook();
        }
    }
};
thread_local ThreadLoop threadLoop;

}  // namespace

}  // namespace kestro::cf

using namespace kestro::cf;

extern "C" {

void kestro_CFRunLoopSetThreadEndHook(void (*hook)(void)) {
    threadLoopEndHook.store(hook);
}

const CFRunLoopMode kCFRunLoopDefaultMode = kestroCFStringMakeConstant("kCFRunLoopDefaultMode");

CFTypeID CFRunLoopGetTypeID(void) {
    return RunLoop::typeId();
}

CFTypeID CFRunLoopSourceGetTypeID(void) {
    return RunLoopSource::typeId();
}

CFRunLoopRef CFRunLoopGetMain(void) {
    return mainLoop().self();
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
    if (onMainThread()) {
        return mainLoop().self();
    }
    if (threadLoop.loop == nullptr) {
        threadLoop.loop = new RunLoop;
    }
    return threadLoop.loop->self();
}

CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled) {
    const std::string& name = textOf(mode, "CFRunLoopRunInMode");
    return loopOf(CFRunLoopGetCurrent(), "CFRunLoopRunInMode")
        .run(name, seconds, returnAfterSourceHandled);
}

void CFRunLoopRun(void) {
    CFRunLoopRunResult result;
    do {
        result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, kLongestRunSeconds, false);
    } while (result != kCFRunLoopRunStopped && result != kCFRunLoopRunFinished);
}

void CFRunLoopStop(CFRunLoopRef rl) {
    loopOf(rl, "CFRunLoopStop").stop();
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
    loopOf(rl, "CFRunLoopWakeUp").wakeUp();
}

int kestro_CFRunLoopGetWakeUpDescriptor(CFRunLoopRef rl) {
    return loopOf(rl, "kestro_CFRunLoopGetWakeUpDescriptor").wakeUpDescriptor();
}

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef, CFIndex order,
                                         CFRunLoopSourceContext* context) {
    if (context == nullptr || context->version != 0) {
        return nullptr;
    }
    return refOf<CFRunLoopSourceRef>(new RunLoopSource(order, *context));
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
    RunLoopSource& signalled = sourceOf(source, "CFRunLoopSourceSignal");
    std::lock_guard lock(stateMutex());
    signalled.signalled = true;
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source) {
    RunLoopSource& invalid = sourceOf(source, "CFRunLoopSourceInvalidate");
    std::vector<Departure> departures;
    {
        std::lock_guard lock(stateMutex());
        invalid.valid = false;
        for (const auto& [loop, mode] : std::exchange(invalid.memberships, {})) {
            if (loop->detach(invalid, mode)) {
                departures.push_back({&invalid, loop->self(), mode});
            }
        }
    }
    for (const Departure& departure : departures) {
        departure.complete();
    }
}

Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source) {
    const RunLoopSource& checked = sourceOf(source, "CFRunLoopSourceIsValid");
    std::lock_guard lock(stateMutex());
    return checked.valid;
}

void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    loopOf(rl, "CFRunLoopAddSource")
        .add(sourceOf(source, "CFRunLoopAddSource"), textOf(mode, "CFRunLoopAddSource"));
}

void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    loopOf(rl, "CFRunLoopRemoveSource")
        .remove(sourceOf(source, "CFRunLoopRemoveSource"), textOf(mode, "CFRunLoopRemoveSource"));
}

}  // extern "C"
