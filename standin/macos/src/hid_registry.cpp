/*
 * Keeps one HidDevice per attached HID interface and passes removals on to listeners. The device
 * map is brought up to date only when someone enumerates, by comparing it with the current
 * machine; dropping a device there announces nothing. Devices and listeners have separate locks,
 * and no function here holds both.
 */
#include "hid_registry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "kestro/machine/current_machine.h"

namespace kestro::iokit {

namespace {

// Never destroyed: devices may still be in use while the process ends.
struct Registry {
    std::mutex mutex;
    std::map<std::string, HidDevice*> devices;  // by socket path; one reference each
    std::mutex listenersMutex;
    std::vector<RemovalListener*> listeners;
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

}  // namespace

std::vector<HidDevice*> copyAttachedHidDevices() {
    const auto machine = machine::currentMachine();
    Registry& shared = registry();
    std::vector<HidDevice*> attached;
    std::vector<HidDevice*> dropped;
    {
        std::lock_guard lock(shared.mutex);
        std::map<std::string, HidDevice*> current;
        for (const machine::Node& node : machine->nodes()) {
            if (node.kind != machine::NodeKind::Hid) {
                continue;
            }
            const std::filesystem::path socket = machine->hidSocketPath(node.id);
            // Extracting moves the known devices out of the old map, so that what remains after
            // the loop is no longer attached. With A and B known and a machine that now has B and
            // C, B is kept, C is created and A is left over.
            auto known = shared.devices.extract(socket.string());
            HidDevice* device = nullptr;
            if (!known.empty() && !known.mapped()->removed()) {
                device = known.mapped();
            } else {
                if (!known.empty()) {
                    dropped.push_back(known.mapped());
                }
                // The reference from creation belongs to the registry's map; the CFRetain below
                // adds the caller's.
                device = new HidDevice(node, socket);
            }
            current.emplace(socket.string(), device);
            CFRetain(device->self());
            attached.push_back(device);
        }
        for (auto& [path, device] : shared.devices) {
            dropped.push_back(device);
        }
        shared.devices = std::move(current);
    }
    // Released outside the lock: a last reference ends the device, which may wait for its reader.
    for (HidDevice* device : dropped) {
        CFRelease(device->self());
    }
    return attached;
}

void addRemovalListener(RemovalListener& listener) {
    Registry& shared = registry();
    std::lock_guard lock(shared.listenersMutex);
    shared.listeners.push_back(&listener);
}

void removeRemovalListener(RemovalListener& listener) {
    Registry& shared = registry();
    std::lock_guard lock(shared.listenersMutex);
    // Waits while announceRemoval runs, so once this returns the listener is not called any more
    // and may be destroyed.
    std::erase(shared.listeners, &listener);
}

void announceRemoval(HidDevice& device) {
    Registry& shared = registry();
    // Held during the calls, so a listener must not add or remove listeners from deviceRemoved:
    // the mutex is not recursive and the thread would block on itself.
    std::lock_guard lock(shared.listenersMutex);
    for (RemovalListener* listener : shared.listeners) {
        listener->deviceRemoved(device);
    }
}

}  // namespace kestro::iokit
