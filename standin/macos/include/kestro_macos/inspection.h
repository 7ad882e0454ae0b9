// Questions for tests that only a stand-in can answer: how many objects are alive, so that a
// test can prove that code under test released everything it obtained.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// CoreFoundation objects (constants excluded) that have not been released to zero.
long kestro_CFLiveObjectCount(void);
// IOKit object handles that still hold references.
long kestro_IOLiveObjectCount(void);

// Runs `hook` once, on the next thread whose own run loop is freed as the thread ends, right
// after the loop is gone (null: no hook). A test stops such a thread there to act in the
// moment between the end of its loop and its join.
void kestro_CFRunLoopSetThreadEndHook(void (*hook)(void));

// HID input reports handed to input report callbacks so far in the process, and a wait until
// `total` have been: 1 when reached, 0 after `timeoutMs` milliseconds.
long kestro_IOHIDDeliveredInputReportCount(void);
int kestro_IOHIDWaitForDeliveredInputReports(long total, long timeoutMs);

// HID manager removal callbacks that have returned so far in the process, and a wait until
// `total` have: 1 when reached, 0 after `timeoutMs` milliseconds.
long kestro_IOHIDDeliveredRemovalCount(void);
int kestro_IOHIDWaitForDeliveredRemovals(long total, long timeoutMs);

// A device that takes no output reports: while stalled, IOHIDDeviceSetReport waits before it
// sends. The wait reports 1 once `count` calls are held, 0 after `timeoutMs` milliseconds.
void kestro_IOHIDSetOutputStalled(int stalled);
int kestro_IOHIDWaitForStalledOutputReports(long count, long timeoutMs);

#ifdef __cplusplus
}
#endif
