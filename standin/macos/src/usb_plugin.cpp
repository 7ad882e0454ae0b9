// The plug-in interface of USB devices and the device interface queried from it: each an
// object whose first member points to its function table, with a reference count of its own.
#include <IOKit/IOCFPlugIn.h>
#include <IOKit/usb/IOUSBLib.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "registry_entries.h"

struct kestro_CFUUID {
    CFUUIDBytes bytes;
};

namespace kestro::iokit {

namespace {

// Our own numbers for the three ids; only their identity matters.
const kestro_CFUUID kPlugInInterface{{0x4b, 0x45, 0x53, 0x54, 0x52, 0x4f, 0x00, 0x01, 0x80, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
const kestro_CFUUID kUsbDeviceUserClient{{0x4b, 0x45, 0x53, 0x54, 0x52, 0x4f, 0x00, 0x02, 0x80,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
const kestro_CFUUID kUsbDeviceInterface{{0x4b, 0x45, 0x53, 0x54, 0x52, 0x4f, 0x00, 0x03, 0x80, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x03}};

// Compares contents, because callers of QueryInterface pass an id by value and its address says
// nothing.
bool sameId(const CFUUIDBytes& a, const CFUUIDBytes& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An interface object: the table pointer first, as callers reach the table through it.
template <class Table>
struct Instance {
    // Must stay the first member: the object's address is handed out as a pointer to a table
    // pointer.
    const Table* table;
    std::atomic<ULONG> references{1};
    std::shared_ptr<const RegistryEntry> device;

    // `self` must be the address of an Instance with this same Table; the cast from void* cannot
    // check it.
    static Instance* of(void* self) { return static_cast<Instance*>(self); }
    static ULONG addReference(void* self) { return ++of(self)->references; }
    static ULONG release(void* self) {
        // The atomic decrement yields the new count in one step, so only the thread that takes it
        // to 0 deletes. The count is kept in a local because the object is gone by the return.
        const ULONG left = --of(self)->references;
        if (left == 0) {
            delete of(self);
        }
        return left;
    }
};

using DeviceInstance = Instance<IOUSBDeviceInterface>;
using PlugInInstance = Instance<IOCFPlugInInterface>;

// Reads the id from the registry entry on each call instead of caching it, so a device that has
// been detached since the interface was made is reported as kIOReturnNoDevice. The output is
// written only on success.
IOReturn getLocationId(void* self, UInt32* locationId) {
    const RegistryEntry& device = *DeviceInstance::of(self)->device;
    if (locationId == nullptr) {
        return kIOReturnBadArgument;
    }
    if (!device.attached()) {
        return kIOReturnNoDevice;
    }
    CFDictionaryRef properties = device.copyProperties();
    const auto number =
        static_cast<CFNumberRef>(CFDictionaryGetValue(properties, CFSTR("locationID")));
    SInt32 value = 0;
    // The number is borrowed from the dictionary, so its value has to be copied out before the
    // release below. A missing property and a failed conversion both end as kIOReturnNoDevice.
    const bool known = number != nullptr && CFNumberGetValue(number, kCFNumberSInt32Type, &value);
    CFRelease(properties);
    if (!known) {
        return kIOReturnNoDevice;
    }
    *locationId = static_cast<UInt32>(value);
    return kIOReturnSuccess;
}

HRESULT queryDevice(void* self, REFIID iid, LPVOID* result) {
    if (result == nullptr || !sameId(iid, kUsbDeviceInterface.bytes)) {
        return E_NOINTERFACE;
    }
    // The caller receives the same object and owes one more Release for it.
    DeviceInstance::addReference(self);
    *result = self;
    return S_OK;
}

const IOUSBDeviceInterface kDeviceTable{nullptr, queryDevice, DeviceInstance::addReference,
                                        DeviceInstance::release, getLocationId};

// Asked for its own id, the plug-in returns itself with one more reference. Asked for the device
// interface, it creates a new object on every call, with a count of 1 and its own share of the
// registry entry, so that object stays usable after the plug-in is destroyed.
HRESULT queryPlugIn(void* self, REFIID iid, LPVOID* result) {
    if (result == nullptr) {
        return E_NOINTERFACE;
    }
    if (sameId(iid, kPlugInInterface.bytes)) {
        PlugInInstance::addReference(self);
        *result = self;
        return S_OK;
    }
    if (!sameId(iid, kUsbDeviceInterface.bytes)) {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    *result = new DeviceInstance{&kDeviceTable, 1, PlugInInstance::of(self)->device};
    return S_OK;
}

// Both tables are constant and shared by all instances of their kind; per-object state lives in
// the Instance. The entries follow the member order of the interface structure.
const IOCFPlugInInterface kPlugInTable{nullptr, queryPlugIn, PlugInInstance::addReference,
                                       PlugInInstance::release};

}  // namespace

}  // namespace kestro::iokit

using namespace kestro::iokit;

extern "C" {

// The ids are pointers to the constants above. IOCreatePlugInInterfaceForService compares these
// pointers, while the query functions compare the bytes behind them.
const CFUUIDRef kIOCFPlugInInterfaceID = &kPlugInInterface;
const CFUUIDRef kIOUSBDeviceUserClientTypeID = &kUsbDeviceUserClient;
const CFUUIDRef kIOUSBDeviceInterfaceID = &kUsbDeviceInterface;

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
    return uuid != nullptr ? uuid->bytes : CFUUIDBytes{};
}

kern_return_t IOCreatePlugInInterfaceForService(io_service_t service, CFUUIDRef pluginType,
                                                CFUUIDRef interfaceType,
                                                IOCFPlugInInterface*** theInterface,
                                                SInt32* theScore) {
    auto entry = objectAs<RegistryEntry>(service);
    // The ids are matched by address here, so a copy with equal bytes would be refused.
    if (entry == nullptr || theInterface == nullptr || interfaceType != kIOCFPlugInInterfaceID) {
        return kIOReturnBadArgument;
    }
    if (pluginType != kIOUSBDeviceUserClientTypeID || entry->className() != kIOUSBDeviceClassName) {
        return kIOReturnUnsupported;
    }
    // Checked after the type tests, so a service of another class reports kIOReturnUnsupported
    // even when it is detached.
    if (!entry->attached()) {
        return kIOReturnNoDevice;
    }
    // Starts with one reference, which belongs to the caller. The instance shares ownership of the
    // entry and so keeps it alive after `service` is released.
    auto* instance = new PlugInInstance{&kPlugInTable, 1, entry};
    *theInterface = reinterpret_cast<IOCFPlugInInterface**>(instance);
    if (theScore != nullptr) {
        *theScore = 0;
    }
    return KERN_SUCCESS;
}

// Drops one reference only; the plug-in lives on while others are held, and device interfaces
// obtained from it are not affected.
kern_return_t IODestroyPlugInInterface(IOCFPlugInInterface** interface) {
    if (interface == nullptr) {
        return kIOReturnBadArgument;
    }
    (*interface)->Release(interface);
    return KERN_SUCCESS;
}

}  // extern "C"
