/*
 * Follows a path to its device in steps that each need the result of the one before: the mounted
 * device name, the disk's description, then the media's entry in the I/O registry. A step that
 * fails is logged and ends the lookup with no identity, while a missing property merely leaves its
 * own field empty. References are held by the owners of cf_owner.h, so the early returns need no
 * release code.
 */
#include "volume_identity.h"

#include <DiskArbitration/DiskArbitration.h>
#include <IOKit/IOBSD.h>
#include <sys/mount.h>

#include "cf_owner.h"
#include "host_environment.h"
#include "program_log.h"

namespace mac {

namespace {

// A property of `service` or of the nearest of its parents.
std::optional<uint32_t> searchNumber(io_service_t service, const char* key) {
    CfOwned<CFStringRef> name =
        cfOwned(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
    // The media's own entry does not carry the USB numbers, which belong to a device above it, so
    // the search climbs through the parents. The value found is the caller's to release.
    CfOwned<CFTypeRef> value = cfOwned(
        IORegistryEntrySearchCFProperty(service, kIOServicePlane, name.get(), kCFAllocatorDefault,
                                        kIORegistryIterateRecursively | kIORegistryIterateParents));
    SInt32 number = 0;
    // The registry can hold other CF types under a key, so the type is checked before the cast.
    if (!value || CFGetTypeID(value.get()) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberSInt32Type, &number)) {
        return std::nullopt;
    }
    // Keeps the 32 bits as they are: a location read as -2147483648 becomes 0x80000000.
    return static_cast<uint32_t>(number);
}

std::string descriptionText(CFDictionaryRef description, CFStringRef key) {
    // Borrowed from the dictionary under the Get rule, so it has no owner here and must not be
    // released.
    const void* value = CFDictionaryGetValue(description, key);
    char text[256] = {};
    // Text that does not fit into 255 bytes and the terminator fails to convert and gives an empty
    // string, not a shortened one.
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID() ||
        !CFStringGetCString(static_cast<CFStringRef>(value), text, sizeof text,
                            kCFStringEncodingUTF8)) {
        return {};
    }
    return text;
}

std::string descriptionPath(CFDictionaryRef description) {
    const void* value = CFDictionaryGetValue(description, kDADiskDescriptionVolumePathKey);
    char path[1024] = {};
    if (value == nullptr || CFGetTypeID(value) != CFURLGetTypeID() ||
        !CFURLGetFileSystemRepresentation(static_cast<CFURLRef>(value), true,
                                          reinterpret_cast<UInt8*>(path), sizeof path)) {
        return {};
    }
    return path;
}

}  // namespace

std::optional<VolumeIdentity> identifyVolume(const std::string& path, const std::string& caller) {
    const std::string prefix = "in " + caller + "(), ";
    struct statfs volume {};
    if (statfs(path.c_str(), &volume) != 0) {
        programLog("find disk error.\n");
        return std::nullopt;
    }
    CfOwned<DASessionRef> session = cfOwned(DASessionCreate(kCFAllocatorDefault));
    // A failed creation gives a null owner, which the conditions pass on, so one test of the
    // description covers all three objects.
    CfOwned<DADiskRef> disk = cfOwned(
        session ? DADiskCreateFromBSDName(kCFAllocatorDefault, session.get(), volume.f_mntfromname)
                : nullptr);
    CfOwned<CFDictionaryRef> description =
        cfOwned(disk ? DADiskCopyDescription(disk.get()) : nullptr);
    if (!description) {
        programLog("find disk error.\n");
        return std::nullopt;
    }
    VolumeIdentity identity;
    identity.diskPath = descriptionPath(description.get());
    identity.deviceProtocol =
        descriptionText(description.get(), kDADiskDescriptionDeviceProtocolKey);
    identity.bsdName = descriptionText(description.get(), kDADiskDescriptionMediaBSDNameKey);
    programLog(prefix + "diskPath = " + identity.diskPath + "\n");
    programLog(prefix + "deviceProtocol = " + identity.deviceProtocol + "\n");
    programLog(prefix + "bsdName = " + identity.bsdName + "\n");

    // Kept as a plain pointer on purpose: an owner would release the reference a second time after
    // the lookup below.
    CFMutableDictionaryRef matching =
        IOBSDNameMatching(kIOMainPortDefault, 0, identity.bsdName.c_str());
    if (matching == nullptr) {
        programLog("IOBSDNameMatching returned a NULL dictionary.\n");
        return std::nullopt;
    }
    // The matching dictionary is consumed by the call.
    IoOwned media(IOServiceGetMatchingService(kIOMainPortDefault, matching));
    if (media.get() == IO_OBJECT_NULL) {
        programLog("IOServiceGetMatchingService returned IO_OBJECT_NULL.\n");
        return std::nullopt;
    }
    // Each number is looked up separately, so a disk that is not on USB can still have an
    // identity, with these fields empty.
    identity.vendorId = searchNumber(media.get(), "idVendor");
    identity.productId = searchNumber(media.get(), "idProduct");
    identity.locationId = searchNumber(media.get(), "locationID");
    return identity;
}

}  // namespace mac
