// macOS body of the drive lookup: statfs names the device a path's volume was mounted from,
// DiskArbitration describes that disk, and the IOKit registry above its media object holds the
// USB ids and serial (USB disks) or the disk's serial (other disks).
#include "vornik/lookup_mac.h"

#include <CoreFoundation/CoreFoundation.h>
#include <DiskArbitration/DiskArbitration.h>
#include <IOKit/IOBSD.h>
#include <IOKit/IOKitLib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/mount.h>
#include <sys/param.h>

#include "scoped_cf.h"
#include "vornik/device_info.h"
#include "vornik/serial_cleanup.h"

namespace {

using vornik::ScopedCF;
using vornik::ScopedIoObject;
using vornik::typed;

// Texts read from the disk description and the registry: at most 255 bytes and the NUL.
constexpr CFIndex kTextSize = 256;
using Text = char[kTextSize];
static_assert(kTextSize <= sizeof(DeviceInfo::serialNumber));

// A property of `media` or of the nearest of its parents in the service plane; owned.
CFTypeRef searchProperty(io_service_t media, CFStringRef key) {
    return IORegistryEntrySearchCFProperty(
        media, kIOServicePlane, key, kCFAllocatorDefault,
        kIORegistryIterateRecursively | kIORegistryIterateParents);
}

// Writes the registry number `key` as "%x" into `field`; false when no object has it.
template <size_t Size>
bool readId(io_service_t media, CFStringRef key, char (&field)[Size]) {
    ScopedCF<CFTypeRef> value(searchProperty(media, key));
    CFNumberRef number = typed<CFNumberRef>(value.get(), CFNumberGetTypeID());
    SInt32 id = 0;
    if (number == nullptr || !CFNumberGetValue(number, kCFNumberSInt32Type, &id)) {
        return false;
    }
    std::snprintf(field, Size, "%x", static_cast<unsigned>(id));
    return true;
}

// Reads the serial string `key` into the record, cleaned. false (after printing
// `missingMessage`) when no object has it. A serial that does not convert leaves the field
// empty and still counts as found.
bool readSerial(io_service_t media, CFStringRef key, const char* missingMessage, const char* label,
                DeviceInfo* pDeviceInfo) {
    ScopedCF<CFTypeRef> value(searchProperty(media, key));
    CFStringRef serial = typed<CFStringRef>(value.get(), CFStringGetTypeID());
    if (serial == nullptr) {
        std::printf("%s", missingMessage);
        return false;
    }
    char* text = pDeviceInfo->serialNumber;
    if (!CFStringGetCString(serial, text, kTextSize, CFStringGetSystemEncoding())) {
        std::memset(text, 0, sizeof pDeviceInfo->serialNumber);
        return true;
    }
    // Every UTF-16 unit of a converted string gave at least one byte, so the count never
    // reaches past the converted text and its NUL.
    const auto count = static_cast<int>(CFStringGetLength(serial));
    pDeviceInfo->serialNumberLen = static_cast<uint32_t>(count);
    lower_to_upper(text, count);
    process_str(text, count);
    std::printf("got %s: %s, strlen = %d\n", label, text, count);
    return true;
}

// The string `key` of a disk description into `text` (system encoding); empty when missing
// or not convertible.
void readDescriptionText(CFDictionaryRef description, CFStringRef key, Text& text) {
    CFStringRef value =
        typed<CFStringRef>(CFDictionaryGetValue(description, key), CFStringGetTypeID());
    if (value == nullptr ||
        !CFStringGetCString(value, text, kTextSize, CFStringGetSystemEncoding())) {
        text[0] = '\0';
    }
}

// The volume's mount folder from a disk description into `diskPath`; empty when missing.
template <size_t Size>
void readVolumePath(CFDictionaryRef description, char (&diskPath)[Size]) {
    CFURLRef url = typed<CFURLRef>(
        CFDictionaryGetValue(description, kDADiskDescriptionVolumePathKey), CFURLGetTypeID());
    if (url == nullptr) {
        std::printf("urlRef == NULL.\n");
    } else if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(diskPath),
                                                 Size)) {
        diskPath[0] = '\0';
        std::printf("CFURLGetFileSystemRepresentation == false.\n");
    } else {
        std::printf("in GetPhysicalDriveInfo(), diskPath = %s\n", diskPath);
    }
}

}  // namespace

extern "C" int32_t GetPhysicalDriveInfo(const char* path, DeviceInfo* pDeviceInfo) {
    if (path == nullptr || pDeviceInfo == nullptr) {
        std::printf("in GetPhysicalDriveInfo(), %s == NULL.\n",
                    path == nullptr ? "path" : "pDeviceInfo");
        return -1;
    }
    struct statfs volume {};
    if (statfs(path, &volume) != 0) {
        std::printf("in GetPhysicalDriveInfo(), statfs(%s) failed: %s\n", path,
                    std::strerror(errno));
        return -1;
    }

    ScopedCF<DASessionRef> session(DASessionCreate(kCFAllocatorDefault));
    if (!session) {
        return -1;
    }
    ScopedCF<DADiskRef> disk(
        DADiskCreateFromBSDName(kCFAllocatorDefault, session.get(), volume.f_mntfromname));
    if (!disk) {
        return -1;
    }
    ScopedCF<CFDictionaryRef> description(DADiskCopyDescription(disk.get()));
    if (!description) {
        std::printf("find disk error.\n");
        return -1;
    }

    char diskPath[sizeof pDeviceInfo->diskPath] = {};
    readVolumePath(description.get(), diskPath);
    Text deviceProtocol = {};
    readDescriptionText(description.get(), kDADiskDescriptionDeviceProtocolKey, deviceProtocol);
    std::printf("in GetPhysicalDriveInfo(), deviceProtocol = %s\n", deviceProtocol);
    Text bsdName = {};
    readDescriptionText(description.get(), kDADiskDescriptionMediaBSDNameKey, bsdName);
    std::printf("in GetPhysicalDriveInfo(), bsdName = %s\n", bsdName);

    CFMutableDictionaryRef matching = IOBSDNameMatching(kIOMainPortDefault, 0, bsdName);
    if (matching == nullptr) {
        std::fprintf(stderr, "IOBSDNameMatching returned a NULL dictionary.\n");
        return -1;
    }
    // The matching dictionary is consumed by the call, found or not.
    ScopedIoObject media(IOServiceGetMatchingService(kIOMainPortDefault, matching));
    if (media.get() == IO_OBJECT_NULL) {
        std::fprintf(stderr, "IOServiceGetMatchingService returned IO_OBJECT_NULL.\n");
        return -1;
    }

    std::memcpy(pDeviceInfo->diskPath, diskPath, sizeof diskPath);
    pDeviceInfo->diskPathLen = static_cast<uint32_t>(std::strlen(diskPath));
    if (std::strcmp(deviceProtocol, "USB") == 0) {
        pDeviceInfo->deviceType = find_usb_info(media.get(), pDeviceInfo) == 0
                                      ? DEVICE_TYPE_USB_STORAGE
                                      : DEVICE_TYPE_UNKNOWN;
    } else {
        pDeviceInfo->deviceType = find_hdd_info(media.get(), pDeviceInfo) == 0
                                      ? DEVICE_TYPE_OTHER_STORAGE
                                      : DEVICE_TYPE_UNKNOWN;
    }
    return 0;
}

extern "C" int32_t find_usb_info(io_service_t media, DeviceInfo* pDeviceInfo) {
    if (media == IO_OBJECT_NULL) {
        std::fprintf(stderr, "io_service_t == IO_OBJECT_NULL.\n");
        return -1;
    }
    if (pDeviceInfo == nullptr) {
        return -1;
    }
    if (readId(media, CFSTR("idVendor"), pDeviceInfo->vid)) {
        std::printf("in find_usb_info(), got usb pDeviceInfo->vid: %s\n", pDeviceInfo->vid);
    } else {
        std::printf("in find_usb_info(), vendorRef == NULL\n");
    }
    if (readId(media, CFSTR("idProduct"), pDeviceInfo->pid)) {
        std::printf("in find_usb_info(), got usb pDeviceInfo->pid: %s\n", pDeviceInfo->pid);
    } else {
        std::printf("in find_usb_info(), productRef == NULL\n");
    }
    return readSerial(media, CFSTR("USB Serial Number"), "in find_usb_info(), snRef == NULL\n",
                      "usb pDeviceInfo->serialNumber", pDeviceInfo)
               ? 0
               : -1;
}

extern "C" int32_t find_hdd_info(io_service_t media, DeviceInfo* pDeviceInfo) {
    if (media == IO_OBJECT_NULL) {
        std::fprintf(stderr, "io_service_t ==  IO_OBJECT_NULL.\n");
        return -1;
    }
    if (pDeviceInfo == nullptr) {
        return -1;
    }
    return readSerial(media, CFSTR("Serial Number"), "in find_hdd_info(), snRef == NULL\n",
                      "hdd serial_number", pDeviceInfo)
               ? 0
               : -1;
}
