// A run loop's wake-ups as a file descriptor, for an event loop of another kind that serves the
// run loop on the same thread: on a Mac the application's event loop runs the main thread's
// run loop, so sources scheduled there are performed while the application runs.
#pragma once

#include <CoreFoundation/CFRunLoop.h>

#ifdef __cplusplus
extern "C" {
#endif

// A descriptor owned by `rl` that becomes readable when the loop is woken up (CFRunLoopWakeUp),
// also for a wake-up requested before the first call. The caller reads 8 bytes to empty it,
// then runs the loop; -1 when no descriptor can be made. It is closed when the loop ends.
int kestro_CFRunLoopGetWakeUpDescriptor(CFRunLoopRef rl);

#ifdef __cplusplus
}
#endif
