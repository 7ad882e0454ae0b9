// The IOKit registry: finding services and reading their properties.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitKeys.h>
#include <IOKit/IOTypes.h>

CF_EXTERN_C_BEGIN

// The port that names the default IOKit main port in the calls below.
extern const mach_port_t kIOMainPortDefault;
extern const mach_port_t kIOMasterPortDefault;

enum {
    kIORegistryIterateRecursively = 0x00000001,
    kIORegistryIterateParents = 0x00000002,
};

// Each returned io_object_t carries one reference that the caller gives back with
// IOObjectRelease. Unknown handles give KERN_INVALID_NAME.
kern_return_t IOObjectRelease(io_object_t object);
kern_return_t IOObjectRetain(io_object_t object);

// A matching dictionary for the registry object with the BSD name `bsdName`; NULL for NULL.
CFMutableDictionaryRef IOBSDNameMatching(mach_port_t mainPort, uint32_t options,
                                         const char* bsdName);

// The first registry object whose properties hold every key and value of `matching`, or
// IO_OBJECT_NULL. Takes over one reference of `matching` in every case.
io_service_t IOServiceGetMatchingService(mach_port_t mainPort, CFDictionaryRef matching);

// The parent in `plane`; kIOReturnNoDevice at the top of the plane.
kern_return_t IORegistryEntryGetParentEntry(io_registry_entry_t entry, const io_name_t plane,
                                            io_registry_entry_t* parent);

// A property of the object itself, owned by the caller; NULL when it has none.
CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef allocator, IOOptionBits options);

// A property of the object or, with kIORegistryIterateRecursively, of the nearest object in
// `plane` that has it: children first in depth, or parents with kIORegistryIterateParents.
// Owned by the caller; NULL when none has it.
CFTypeRef IORegistryEntrySearchCFProperty(io_registry_entry_t entry, const io_name_t plane,
                                          CFStringRef key, CFAllocatorRef allocator,
                                          IOOptionBits options);

CF_EXTERN_C_END
