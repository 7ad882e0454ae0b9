/*
 * Connects an owner object to run loops through one source, created on first scheduling and
 * dropped with its last place. Core Foundation calls scheduled and cancelled as the source joins
 * and leaves loops, and these keep the list of places that signal() wakes. The source retains the
 * owner while the attachment, part of that owner, holds the source; cancelled breaks this cycle.
 * mutex_ guards the source and the places.
 */
#include "run_loop_attachment.h"

#include "cf_string.h"

namespace kestro::cf {

RunLoopAttachment::RunLoopAttachment(CFTypeRef owner, std::function<void()> perform)
    : owner_(owner), perform_(std::move(perform)) {}

RunLoopAttachment::~RunLoopAttachment() {
    // A scheduled source keeps the owner alive, so none is left here.
    if (source_ != nullptr) {
        CFRelease(source_);
    }
}

// The returned pointer becomes the info passed to the other callbacks, so it must be the
// attachment, not the owner that was retained.
const void* RunLoopAttachment::retainOwner(const void* info) {
    CFRetain(static_cast<const RunLoopAttachment*>(info)->owner_);
    return info;
}

void RunLoopAttachment::releaseOwner(const void* info) {
    CFRelease(static_cast<const RunLoopAttachment*>(info)->owner_);
}

void RunLoopAttachment::scheduled(void* info, CFRunLoopRef loop, CFRunLoopMode mode) {
    auto* attachment = static_cast<RunLoopAttachment*>(info);
    std::lock_guard lock(attachment->mutex_);
    attachment->places_.emplace_back(loop, textOf(mode, "schedule"));
}

void RunLoopAttachment::cancelled(void* info, CFRunLoopRef loop, CFRunLoopMode mode) {
    auto* attachment = static_cast<RunLoopAttachment*>(info);
    CFRunLoopSourceRef released = nullptr;
    {
        std::lock_guard lock(attachment->mutex_);
        std::erase(attachment->places_, std::pair(loop, textOf(mode, "cancel")));
        if (attachment->places_.empty()) {
            // Taken out under the lock, so that a later schedule() creates a new source.
            released = std::exchange(attachment->source_, nullptr);
        }
    }
    // The loop that cancels still holds the source, so this is never its last reference.
    if (released != nullptr) {
        CFRelease(released);
    }
}

void RunLoopAttachment::performed(void* info) {
    static_cast<RunLoopAttachment*>(info)->perform_();
}

CFRunLoopSourceRef RunLoopAttachment::currentSource() {
    std::lock_guard lock(mutex_);
    if (source_ == nullptr) {
        CFRunLoopSourceContext context{};
        context.info = this;
        context.retain = retainOwner;
        context.release = releaseOwner;
        context.schedule = scheduled;
        context.cancel = cancelled;
        context.perform = performed;
        source_ = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
    }
    // The caller's own reference keeps the source valid after the lock is dropped, even if a
    // cancel lets go of source_ meanwhile.
    return static_cast<CFRunLoopSourceRef>(const_cast<void*>(CFRetain(source_)));
}

void RunLoopAttachment::schedule(CFRunLoopRef loop, CFStringRef mode) {
    CFRunLoopSourceRef source = currentSource();
    // Called without mutex_ held, because adding the source runs scheduled, which locks it;
    // std::mutex cannot be locked twice by one thread.
    CFRunLoopAddSource(loop, source, mode);
    CFRelease(source);
}

void RunLoopAttachment::unschedule(CFRunLoopRef loop, CFStringRef mode) {
    CFRunLoopSourceRef source = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (source_ == nullptr) {
            return;
        }
        source = static_cast<CFRunLoopSourceRef>(const_cast<void*>(CFRetain(source_)));
    }
    // Removal runs cancelled, which takes mutex_, so the lock above must have ended by now.
    CFRunLoopRemoveSource(loop, source, mode);
    CFRelease(source);
}

void RunLoopAttachment::signal() {
    std::lock_guard lock(mutex_);
    if (source_ == nullptr) {
        return;
    }
    // Signalling only marks the source as ready; a sleeping loop would not notice until something
    // else woke it, hence the wake-ups.
    CFRunLoopSourceSignal(source_);
    for (const auto& place : places_) {
        CFRunLoopWakeUp(place.first);
    }
}

}  // namespace kestro::cf
