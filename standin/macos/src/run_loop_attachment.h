// The run-loop side of an object that delivers callbacks on the loops it is scheduled on (a HID
// device, a HID manager): one version-0 source, the places it is scheduled in, and signalling
// it from any thread. While the source is scheduled anywhere it keeps the owner alive; it is
// let go when the last place is left (also when a scheduled loop ends with its thread).
// Scheduling calls of one owner come from one thread at a time.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestro::cf {

class RunLoopAttachment {
  public:
    // `owner` is the CF object this attachment is part of; `perform` runs on a scheduled loop
    // after signal().
    RunLoopAttachment(CFTypeRef owner, std::function<void()> perform);
    ~RunLoopAttachment();
    RunLoopAttachment(const RunLoopAttachment&) = delete;
    RunLoopAttachment& operator=(const RunLoopAttachment&) = delete;

    void schedule(CFRunLoopRef loop, CFStringRef mode);
    void unschedule(CFRunLoopRef loop, CFStringRef mode);
    // Signals the source and wakes every loop it is scheduled on; nothing when unscheduled.
    void signal();

  private:
    static const void* retainOwner(const void* info);
    static void releaseOwner(const void* info);
    static void scheduled(void* info, CFRunLoopRef loop, CFRunLoopMode mode);
    static void cancelled(void* info, CFRunLoopRef loop, CFRunLoopMode mode);
    static void performed(void* info);

    // The source with one reference for the caller, created when there is none.
    CFRunLoopSourceRef currentSource();

    const CFTypeRef owner_;
    const std::function<void()> perform_;
    std::mutex mutex_;
    CFRunLoopSourceRef source_ = nullptr;                       // one reference while scheduled
    std::vector<std::pair<CFRunLoopRef, std::string>> places_;  // loop and mode
};

}  // namespace kestro::cf
