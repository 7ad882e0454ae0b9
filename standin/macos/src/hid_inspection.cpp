/*
 * Counts what the HID code has delivered and can hold output reports back, so that an observer can
 * wait for events instead of polling. The device code reports in through the note functions and
 * waitUntilOutputAccepted(); the C functions read, await or set the same state. One mutex and one
 * condition variable serve the whole process, so the totals cover all devices together and are not
 * reset.
 */
#include "hid_inspection.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "kestro_macos/inspection.h"

namespace kestro::iokit {

namespace {

struct HidInspection {
    std::mutex mutex;
    std::condition_variable changed;
    long delivered = 0;
    long removals = 0;
    bool stalled = false;
    long held = 0;  // output reports waiting for the stall to end
};

HidInspection& inspection() {
    static auto* instance = new HidInspection;  // reader threads may outlive static destruction
    return *instance;
}

// Returns 1 if the condition holds, 0 if it still does not when the time is up. The condition runs
// with the mutex held, so it must read the state without locking again. Since totals only grow,
// waiting for one more event means passing the earlier count plus 1.
template <class Condition>
int waitFor(long timeoutMs, Condition condition) {
    HidInspection& state = inspection();
    std::unique_lock lock(state.mutex);
    return state.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), condition) ? 1 : 0;
}

}  // namespace

void noteDeliveredInputReport() {
    HidInspection& state = inspection();
    std::lock_guard lock(state.mutex);
    ++state.delivered;
    state.changed.notify_all();
}

void noteDeliveredRemoval() {
    HidInspection& state = inspection();
    std::lock_guard lock(state.mutex);
    ++state.removals;
    state.changed.notify_all();
}

void waitUntilOutputAccepted() {
    HidInspection& state = inspection();
    std::unique_lock lock(state.mutex);
    if (!state.stalled) {
        return;
    }
    ++state.held;
    // Wakes those waiting for a number of held reports; they share this condition variable with
    // the senders.
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return !state.stalled; });
    --state.held;
}

}  // namespace kestro::iokit

using kestro::iokit::inspection;

extern "C" {

long kestro_IOHIDDeliveredInputReportCount(void) {
    std::lock_guard lock(inspection().mutex);
    return inspection().delivered;
}

int kestro_IOHIDWaitForDeliveredInputReports(long total, long timeoutMs) {
    return kestro::iokit::waitFor(timeoutMs, [&] { return inspection().delivered >= total; });
}

long kestro_IOHIDDeliveredRemovalCount(void) {
    std::lock_guard lock(inspection().mutex);
    return inspection().removals;
}

int kestro_IOHIDWaitForDeliveredRemovals(long total, long timeoutMs) {
    return kestro::iokit::waitFor(timeoutMs, [&] { return inspection().removals >= total; });
}

void kestro_IOHIDSetOutputStalled(int stalled) {
    std::lock_guard lock(inspection().mutex);
    inspection().stalled = stalled != 0;
    // Ending the stall must wake every held sender, hence notify_all.
    inspection().changed.notify_all();
}

int kestro_IOHIDWaitForStalledOutputReports(long count, long timeoutMs) {
    return kestro::iokit::waitFor(timeoutMs, [&] { return inspection().held >= count; });
}

}  // extern "C"
