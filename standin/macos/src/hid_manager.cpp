// The HID manager: the attached devices that match its criteria, and the removal callback on
// the run loops it is scheduled on.
#include <IOKit/hid/IOHIDManager.h>

#include <mutex>
#include <vector>

#include "cf_object.h"
#include "cf_set.h"
#include "hid_inspection.h"
#include "hid_registry.h"
#include "run_loop_attachment.h"

namespace kestro::iokit {

namespace {

// Removals travel in two steps: deviceRemoved queues a matching device on whichever thread
// announces it, and deliverRemovals hands the queue to the callback on a run loop. mutex_ guards
// the filter, the callback with its context, and the queue between the two.
class HidManager final : public cf::Object, private RemovalListener {
  public:
    static CFTypeID typeId() {
        // Registered once, on first use; later calls return the same id.
        static const CFTypeID id = cf::registerType();
        return id;
    }
    HidManager() : Object(typeId()), attachment_(self(), [this] { deliverRemovals(); }) {
        addRemovalListener(*this);
    }
    ~HidManager() override {
        // Leaving the listener list first waits for an announcement in progress, because
        // announceRemoval holds the listeners' lock throughout, so removals_ can no longer grow
        // while it is emptied below.
        removeRemovalListener(*this);
        for (HidDevice* device : removals_) {
            CFRelease(device->self());
        }
        if (matching_ != nullptr) {
            CFRelease(matching_);
        }
    }

    IOHIDManagerRef self() const { return cf::refOf<IOHIDManagerRef>(this); }

    void setMatching(CFDictionaryRef matching) {
        // The new dictionary is retained before the old one is released, so that setting the same
        // dictionary again cannot free it in between. Null clears the stored one.
        if (matching != nullptr) {
            CFRetain(matching);
        }
        std::lock_guard lock(mutex_);
        if (matching_ != nullptr) {
            CFRelease(matching_);
        }
        matching_ = matching;
    }

    CFSetRef copyDevices() {
        // Taken before mutex_, so that the manager's lock is not held while the registry works.
        // Each device comes with a reference that the last loop gives back.
        std::vector<HidDevice*> attached = copyAttachedHidDevices();
        std::vector<CFTypeRef> matching;
        {
            std::lock_guard lock(mutex_);
            for (HidDevice* device : attached) {
                if (device->matches(matching_)) {
                    matching.push_back(device->self());
                }
            }
        }
        // No match gives null, not an empty set. The set is built while the references from the
        // registry still keep its devices alive.
        CFSetRef set = matching.empty() ? nullptr : cf::createSet(matching);
        for (HidDevice* device : attached) {
            CFRelease(device->self());
        }
        return set;
    }

    void setRemovalCallback(IOHIDDeviceCallback callback, void* context) {
        std::lock_guard lock(mutex_);
        removalCallback_ = callback;
        removalContext_ = context;
    }

    void schedule(CFRunLoopRef loop, CFStringRef mode) { attachment_.schedule(loop, mode); }
    void unschedule(CFRunLoopRef loop, CFStringRef mode) { attachment_.unschedule(loop, mode); }

  private:
    void deviceRemoved(HidDevice& device) override {
        {
            // The filter is applied at the moment of removal; a later setMatching does not change
            // what is already queued.
            std::lock_guard lock(mutex_);
            if (!device.matches(matching_)) {
                return;
            }
            // The queue needs its own reference, since the registry may drop the device before a
            // run loop gets to it.
            CFRetain(device.self());
            removals_.push_back(&device);
        }
        attachment_.signal();
    }

    // On a scheduled run loop.
    void deliverRemovals() {
        std::vector<HidDevice*> removed;
        IOHIDDeviceCallback callback = nullptr;
        void* context = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Swapping the queue out means that each removal is announced once, even with several
            // run loops scheduled. The callbacks then run without mutex_, which is not recursive,
            // so they may call back into the manager.
            removed.swap(removals_);
            callback = removalCallback_;
            context = removalContext_;
        }
        for (HidDevice* device : removed) {
            // Without a callback the removal is discarded and not counted, but its queue reference
            // is still released.
            if (callback != nullptr) {
                callback(context, kIOReturnSuccess, self(), device->self());
                noteDeliveredRemoval();
            }
            CFRelease(device->self());
        }
    }

    cf::RunLoopAttachment attachment_;
    std::mutex mutex_;
    CFDictionaryRef matching_ = nullptr;
    IOHIDDeviceCallback removalCallback_ = nullptr;
    void* removalContext_ = nullptr;
    std::vector<HidDevice*> removals_;  // removed, not yet announced; one reference each
};

HidManager& managerOf(IOHIDManagerRef manager, const char* call) {
    return const_cast<HidManager&>(cf::expect<HidManager>(manager, call));
}

}  // namespace

}  // namespace kestro::iokit

using kestro::iokit::managerOf;

extern "C" {

CFTypeID IOHIDManagerGetTypeID(void) {
    return kestro::iokit::HidManager::typeId();
}

IOHIDManagerRef IOHIDManagerCreate(CFAllocatorRef, IOOptionBits) {
    return (new kestro::iokit::HidManager)->self();
}

IOReturn IOHIDManagerOpen(IOHIDManagerRef manager, IOOptionBits) {
    // Called for its check of the reference; the manager keeps no open state.
    managerOf(manager, "IOHIDManagerOpen");
    return kIOReturnSuccess;
}

IOReturn IOHIDManagerClose(IOHIDManagerRef manager, IOOptionBits) {
    managerOf(manager, "IOHIDManagerClose");
    return kIOReturnSuccess;
}

void IOHIDManagerSetDeviceMatching(IOHIDManagerRef manager, CFDictionaryRef matching) {
    managerOf(manager, "IOHIDManagerSetDeviceMatching").setMatching(matching);
}

CFSetRef IOHIDManagerCopyDevices(IOHIDManagerRef manager) {
    return managerOf(manager, "IOHIDManagerCopyDevices").copyDevices();
}

void IOHIDManagerScheduleWithRunLoop(IOHIDManagerRef manager, CFRunLoopRef runLoop,
                                     CFStringRef runLoopMode) {
    managerOf(manager, "IOHIDManagerScheduleWithRunLoop").schedule(runLoop, runLoopMode);
}

void IOHIDManagerUnscheduleFromRunLoop(IOHIDManagerRef manager, CFRunLoopRef runLoop,
                                       CFStringRef runLoopMode) {
    managerOf(manager, "IOHIDManagerUnscheduleFromRunLoop").unschedule(runLoop, runLoopMode);
}

void IOHIDManagerRegisterDeviceRemovalCallback(IOHIDManagerRef manager,
                                               IOHIDDeviceCallback callback, void* context) {
    managerOf(manager, "IOHIDManagerRegisterDeviceRemovalCallback")
        .setRemovalCallback(callback, context);
}

}  // extern "C"
