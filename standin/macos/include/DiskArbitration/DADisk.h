// Disk objects and their descriptions.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <DiskArbitration/DASession.h>

CF_EXTERN_C_BEGIN

typedef struct kestro_DADisk* DADiskRef;

// Keys of a disk description.
extern const CFStringRef kDADiskDescriptionVolumePathKey;      // CFURL of the mount folder
extern const CFStringRef kDADiskDescriptionDeviceProtocolKey;  // CFString such as "USB"
extern const CFStringRef kDADiskDescriptionMediaBSDNameKey;    // CFString such as "disk2s1"

CFTypeID DADiskGetTypeID(void);

// A disk object for a BSD name, with or without the "/dev/" prefix. The object is made
// without asking whether such a disk exists; NULL only for a NULL session or name.
DADiskRef DADiskCreateFromBSDName(CFAllocatorRef allocator, DASessionRef session, const char* name);

// The disk's current description, owned by the caller; NULL when there is no such disk.
CFDictionaryRef DADiskCopyDescription(DADiskRef disk);

CF_EXTERN_C_END
