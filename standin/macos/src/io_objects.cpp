/*
 * Maps integer handles to shared objects and counts the references held to each handle. An object
 * enters with one reference and leaves the table when the count reaches zero, though a shared
 * pointer obtained from a lookup can keep it alive a little longer. One mutex guards the whole
 * table.
 */
#include "io_objects.h"

#include <IOKit/IOKitLib.h>

#include <mutex>
#include <unordered_map>

#include "kestro_macos/inspection.h"

namespace kestro::iokit {

namespace {

struct Slot {
    std::shared_ptr<IoObject> object;
    long references = 0;
};

// Handles are never reused within a process, so a stale handle cannot reach a newer object.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<io_object_t, Slot> slots;
    io_object_t next = 0x1003;
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

}  // namespace

io_object_t addObject(std::shared_ptr<IoObject> object) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const io_object_t handle = handles.next++;
    handles.slots.emplace(handle, Slot{std::move(object), 1});
    return handle;
}

std::shared_ptr<IoObject> objectOf(io_object_t handle) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    auto found = handles.slots.find(handle);
    // The returned pointer shares ownership, so the object survives even if another thread
    // releases the handle during its use.
    return found == handles.slots.end() ? nullptr : found->second.object;
}

}  // namespace kestro::iokit

using kestro::iokit::table;

extern "C" {

kern_return_t IOObjectRetain(io_object_t object) {
    auto& handles = table();
    std::lock_guard lock(handles.mutex);
    auto found = handles.slots.find(object);
    if (found == handles.slots.end()) {
        return KERN_INVALID_NAME;
    }
    ++found->second.references;
    return KERN_SUCCESS;
}

kern_return_t IOObjectRelease(io_object_t object) {
    std::shared_ptr<kestro::iokit::IoObject> last;  // destroyed after the lock is given up
    auto& handles = table();
    std::lock_guard lock(handles.mutex);
    auto found = handles.slots.find(object);
    if (found == handles.slots.end()) {
        return KERN_INVALID_NAME;
    }
    if (--found->second.references == 0) {
        // Destroying an object may release other handles, as an Interest does with its service;
        // doing that with the lock held would block on this mutex.
        last = std::move(found->second.object);
        handles.slots.erase(found);
    }
    return KERN_SUCCESS;
}

long kestro_IOLiveObjectCount(void) {
    auto& handles = table();
    std::lock_guard lock(handles.mutex);
    // Counts handles, not references: one handle retained three times counts as one.
    return static_cast<long>(handles.slots.size());
}

}  // extern "C"
