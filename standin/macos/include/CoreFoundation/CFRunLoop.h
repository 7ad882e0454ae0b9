// Run loops: one per thread, run in a named mode; they sleep until a source of that mode is
// signalled and the loop woken, until stopped, or until the time limit of the run has passed.
// Time limits are measured in the simulated machine's time (its time factor applies).
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDate.h>

CF_EXTERN_C_BEGIN

typedef struct kestro_CFRunLoop* CFRunLoopRef;
typedef struct kestro_CFRunLoopSource* CFRunLoopSourceRef;
typedef CFStringRef CFRunLoopMode;

// Results of CFRunLoopRunInMode.
typedef SInt32 CFRunLoopRunResult;
enum {
    kCFRunLoopRunFinished = 1,       // the mode has no sources
    kCFRunLoopRunStopped = 2,        // CFRunLoopStop ended the run
    kCFRunLoopRunTimedOut = 3,       // the time limit passed
    kCFRunLoopRunHandledSource = 4,  // a source was handled and returnAfterSourceHandled was set
};

extern const CFRunLoopMode kCFRunLoopDefaultMode;

CFTypeID CFRunLoopGetTypeID(void);

// The calling thread's run loop (created on first use; the thread keeps it until it ends) and
// the main thread's. Not retained for the caller.
CFRunLoopRef CFRunLoopGetCurrent(void);
CFRunLoopRef CFRunLoopGetMain(void);

// Runs the current thread's loop in the default mode until stopped or until the mode has no
// sources left.
void CFRunLoopRun(void);
// Runs the current thread's loop in `mode` for at most `seconds`. A mode without sources
// returns kCFRunLoopRunFinished at once.
CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled);
// Ends the innermost run of `rl` that is in progress; a loop that is not running is not
// affected.
void CFRunLoopStop(CFRunLoopRef rl);
// Makes a sleeping loop look at its signalled sources; remembered when the loop is not asleep.
void CFRunLoopWakeUp(CFRunLoopRef rl);

// Version-0 sources: `perform(info)` runs on a loop that runs in a mode holding the source
// after CFRunLoopSourceSignal (which does not wake the loop: call CFRunLoopWakeUp).
typedef struct {
    CFIndex version;  // 0
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
    Boolean (*equal)(const void* info1, const void* info2);
    CFHashCode (*hash)(const void* info);
    void (*schedule)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
    void (*cancel)(void* info, CFRunLoopRef rl, CFRunLoopMode mode);
    void (*perform)(void* info);
} CFRunLoopSourceContext;

CFTypeID CFRunLoopSourceGetTypeID(void);
// A new source owned by the caller; the context is copied and `retain(info)` called. NULL for
// a context of another version.
CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef allocator, CFIndex order,
                                         CFRunLoopSourceContext* context);
void CFRunLoopSourceSignal(CFRunLoopSourceRef source);
// Removes the source from every loop and mode; it is never performed again.
void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source);
Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source);

// The loop retains the source while it holds it; `schedule` and `cancel` of the source's
// context are called when it is added to and removed from a mode (also when the loop ends).
void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);
void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode);

CF_EXTERN_C_END
