/*
 * Answers registry queries from the entries of the current machine: matching, names, parents and
 * properties. Matching dictionaries are built by the two matching functions and tested pair by
 * pair against an entry. Lookups and parent steps hand out new handles, each with one reference
 * for the caller. Property searches read the entry itself first and then, if asked, go through its
 * ancestors or descendants.
 */
#include <IOKit/IOBSD.h>
#include <IOKit/IOKitLib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cf_string.h"
#include "kestro/machine/current_machine.h"
#include "registry_entries.h"

namespace kestro::iokit {

namespace {

// Only the service plane exists in the stand-in; other planes have no parents and no children.
bool isServicePlane(const char* plane) {
    return plane != nullptr && std::strcmp(plane, kIOServicePlane) == 0;
}

// A property of one entry, owned by the caller, or NULL.
CFTypeRef copyProperty(const RegistryEntry& entry, CFStringRef key) {
    CFDictionaryRef properties = entry.copyProperties();
    // The value is only borrowed from the dictionary, so it is retained before the dictionary is
    // released.
    CFTypeRef value = CFDictionaryGetValue(properties, key);
    if (value != nullptr) {
        CFRetain(value);
    }
    CFRelease(properties);
    return value;
}

// Depth-first through the children: each child, then its own descendants.
CFTypeRef searchChildren(const RegistryEntry& entry, CFStringRef key) {
    for (const RegistryEntry& child : entry.children()) {
        if (CFTypeRef value = copyProperty(child, key)) {
            return value;
        }
        // A whole branch is searched before the next sibling: with children A and B, a value on a
        // child of A is found before one on B.
        if (CFTypeRef value = searchChildren(child, key)) {
            return value;
        }
    }
    return nullptr;
}

CFTypeRef searchParents(const RegistryEntry& entry, CFStringRef key) {
    // Goes from the nearest ancestor upwards, so the closest value wins.
    for (auto parent = entry.parent(); parent; parent = parent->parent()) {
        if (CFTypeRef value = copyProperty(*parent, key)) {
            return value;
        }
    }
    return nullptr;
}

// The properties are borrowed from matches(), which releases them after the walk.
struct MatchState {
    CFDictionaryRef properties;
    std::string className;
    bool matches = true;
};

// Called for each pair of the matching dictionary. The walk cannot be stopped early, so every
// result is combined with the previous one and a single mismatch keeps matches false to the end.
void matchPair(const void* key, const void* value, void* context) {
    auto& state = *static_cast<MatchState*>(context);
    // The provider class is compared with the entry's class name, not looked up among its
    // properties. A value that is not a string fails before it is read as one.
    if (CFEqual(key, CFSTR(kIOProviderClassKey))) {
        state.matches =
            state.matches && CFGetTypeID(value) == CFStringGetTypeID() &&
            cf::textOf(static_cast<CFStringRef>(value), "IOServiceMatching") == state.className;
        return;
    }
    // Any other key must be present in the entry with an equal value.
    const void* actual = CFDictionaryGetValue(state.properties, key);
    state.matches = state.matches && actual != nullptr && CFEqual(actual, value);
}

// A matching dictionary with one string, owned by the caller.
CFMutableDictionaryRef matchingOne(CFStringRef key, const char* value) {
    CFMutableDictionaryRef matching = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef text = cf::createString(value);
    CFDictionarySetValue(matching, key, text);
    // The dictionary retains its values through the type callbacks, so the local reference is
    // given back.
    CFRelease(text);
    return matching;
}

}  // namespace

bool matches(const RegistryEntry& entry, CFDictionaryRef matching) {
    // Starts out true, so an empty matching dictionary matches every entry.
    MatchState state{entry.copyProperties(), entry.className()};
    CFDictionaryApplyFunction(matching, matchPair, &state);
    CFRelease(state.properties);
    return state.matches;
}

}  // namespace kestro::iokit

using namespace kestro::iokit;

extern "C" {

const mach_port_t kIOMainPortDefault = MACH_PORT_NULL;
const mach_port_t kIOMasterPortDefault = MACH_PORT_NULL;

CFMutableDictionaryRef IOBSDNameMatching(mach_port_t, uint32_t, const char* bsdName) {
    return bsdName != nullptr ? matchingOne(CFSTR(kIOBSDNameKey), bsdName) : nullptr;
}

io_service_t IOServiceGetMatchingService(mach_port_t, CFDictionaryRef matching) {
    if (matching == nullptr) {
        // With null there is no reference to use up; otherwise the dictionary is released below,
        // whether or not a service was found.
        return IO_OBJECT_NULL;
    }
    io_service_t found = IO_OBJECT_NULL;
    for (RegistryEntry& entry : RegistryEntry::all(kestro::machine::currentMachine())) {
        if (matches(entry, matching)) {
            // Moving out of the list is fine because the loop ends here; the first match in
            // registry order wins.
            found = addObject(std::make_shared<RegistryEntry>(std::move(entry)));
            break;
        }
    }
    CFRelease(matching);
    return found;
}

CFMutableDictionaryRef IOServiceMatching(const char* name) {
    return name != nullptr ? matchingOne(CFSTR(kIOProviderClassKey), name) : nullptr;
}

kern_return_t IORegistryEntryGetName(io_registry_entry_t entry, io_name_t name) {
    auto object = objectAs<RegistryEntry>(entry);
    if (object == nullptr || name == nullptr) {
        return kIOReturnBadArgument;
    }
    // Uses the size of the type, because the array parameter is really a pointer. A longer name is
    // cut to fit and stays terminated.
    std::snprintf(name, sizeof(io_name_t), "%s", object->name().c_str());
    return KERN_SUCCESS;
}

kern_return_t IORegistryEntryGetParentEntry(io_registry_entry_t entry, const io_name_t plane,
                                            io_registry_entry_t* parent) {
    auto object = objectAs<RegistryEntry>(entry);
    if (object == nullptr || parent == nullptr) {
        return kIOReturnBadArgument;
    }
    // Another plane and an entry without a parent both end in kIOReturnNoDevice.
    auto above = isServicePlane(plane) ? object->parent() : std::nullopt;
    if (!above) {
        return kIOReturnNoDevice;
    }
    *parent = addObject(std::make_shared<RegistryEntry>(std::move(*above)));
    return KERN_SUCCESS;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef, IOOptionBits) {
    auto object = objectAs<RegistryEntry>(entry);
    if (object == nullptr || key == nullptr) {
        return nullptr;
    }
    // Reads this entry alone; IORegistryEntrySearchCFProperty is the call that goes further.
    return copyProperty(*object, key);
}

CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const io_name_t plane,
                                          CFStringRef key, CFAllocatorRef, IOOptionBits options) {
    auto object = objectAs<RegistryEntry>(entry);
    if (object == nullptr || key == nullptr) {
        return nullptr;
    }
    // The entry's own value comes before any relative's, whatever the options say.
    if (CFTypeRef value = copyProperty(*object, key)) {
        return value;
    }
    // The parents flag has no effect alone: without the recursive flag the search ends at the
    // entry itself. Recursive alone goes down through the children, and both flags together go up.
    if ((options & kIORegistryIterateRecursively) == 0 || !isServicePlane(plane)) {
        return nullptr;
    }
    return (options & kIORegistryIterateParents) != 0 ? searchParents(*object, key)
                                                      : searchChildren(*object, key);
}

}  // extern "C"
