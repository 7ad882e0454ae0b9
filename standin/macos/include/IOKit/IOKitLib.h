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

CF_EXTERN_C_BEGIN

// Notifications of services that appear and of news about one service, delivered on the run
// loops the port's source is added to.
typedef io_object_t io_iterator_t;
typedef struct kestro_IONotificationPort* IONotificationPortRef;
typedef void (*IOServiceMatchingCallback)(void* refcon, io_iterator_t iterator);
typedef void (*IOServiceInterestCallback)(void* refcon, io_service_t service, uint32_t messageType,
                                          void* messageArgument);

#define kIOFirstMatchNotification "IOServiceFirstMatch"
#define kIOGeneralInterest "IOGeneralInterest"
#define kIOProviderClassKey "IOProviderClass"

// A matching dictionary for services of class `name`, owned by the caller; NULL for NULL.
CFMutableDictionaryRef IOServiceMatching(const char* name);

IONotificationPortRef IONotificationPortCreate(mach_port_t mainPort);
// Ends the port's notifications; the port's source is invalidated.
void IONotificationPortDestroy(IONotificationPortRef notify);
// The port's run-loop source, owned by the port.
CFRunLoopSourceRef IONotificationPortGetRunLoopSource(IONotificationPortRef notify);

// kIOFirstMatchNotification: `*notification` is an iterator that yields the services that
// match now; once the caller has walked it to its end, every service that appears later and
// matches is added to it and `callback(refcon, iterator)` runs on the port's run loop. Takes
// over one reference of `matching`. Releasing the iterator ends the notification.
kern_return_t IOServiceAddMatchingNotification(IONotificationPortRef notifyPort,
                                               const io_name_t notificationType,
                                               CFDictionaryRef matching,
                                               IOServiceMatchingCallback callback, void* refcon,
                                               io_iterator_t* notification);

// kIOGeneralInterest: `callback(refcon, service, kIOMessageServiceIsTerminated, NULL)` runs on
// the port's run loop once the service goes away. Releasing `*notification` ends it.
kern_return_t IOServiceAddInterestNotification(IONotificationPortRef notifyPort,
                                               io_service_t service, const io_name_t interestType,
                                               IOServiceInterestCallback callback, void* refcon,
                                               io_object_t* notification);

// The next object of the iterator with one reference for the caller, or IO_OBJECT_NULL at the
// end.
io_object_t IOIteratorNext(io_iterator_t iterator);

// The entry's name in the service plane (a USB device's product name).
kern_return_t IORegistryEntryGetName(io_registry_entry_t entry, io_name_t name);

CF_EXTERN_C_END
