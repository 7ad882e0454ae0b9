/*
 * Maps USB ids to a device kind and a kind to the name shown for it. Both functions depend only on
 * their arguments.
 */
#include "kestro_device_info.h"

#include "kestro_usb_ids.h"

using namespace kestro_usb;

KestroDeviceType kestroDeviceTypeOf(int32_t vid, int32_t pid) {
    if (vid != kVendorId) {
        return KestroDeviceType::USB;
    }
    // Product ids count only under kVendorId, checked above. The KestroOne ids are not listed, so
    // they fall to USB like unknown ones; that kind has to be set elsewhere.
    switch (pid) {
        case kKestroStorage:
            return KestroDeviceType::Kestro;
        case kKestroWwVx10:
        case kKestroWwVx20:
            return KestroDeviceType::KestroWW;
        case kKestroEmeaVx10:
        case kKestroEmeaVx20:
            return KestroDeviceType::KestroEMEA;
        case kKestroLaVx10:
        case kKestroLaVx20:
            return KestroDeviceType::KestroLA;
        default:
            return KestroDeviceType::USB;
    }
}

QString kestroDeviceDisplayName(const KestroDeviceInfoTag& device) {
    switch (device.type) {
        case KestroDeviceType::USB:
            return QLatin1String("USB ") + device.diskPath;
        case KestroDeviceType::Kestro:
            return QLatin1String("Kestro ") + device.diskPath;
        case KestroDeviceType::KestroWW:
            return QLatin1String("KestroWW ") + device.diskPath;
        case KestroDeviceType::KestroEMEA:
            return QLatin1String("KestroEMEA ") + device.diskPath;
        case KestroDeviceType::KestroLA:
            return QLatin1String("KestroLA ") + device.diskPath;
        case KestroDeviceType::KestroOne:
            // A KestroOne has no volume to show, so its serial number tells devices apart.
            return QLatin1String("KestroOne ") + device.serialNumber;
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return QStringLiteral("Other");
}
