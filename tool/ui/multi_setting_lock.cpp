/*
 * Gathers, in one pass over the device records, the counts and distinct passwords of those that
 * take part, then derives the product name and the first page from them. It changes no record, so
 * the plan holds only as long as the records stay as they were.
 */
#include "multi_setting_lock.h"

#include "language_string.h"
#include "system_util.h"

namespace {

// The product name of a flow whose devices are all of one type.
unsigned productTextOf(KestroDeviceType type) {
    switch (type) {
        case KestroDeviceType::KestroEMEA:
            return CLanguageString::TEXT_STR_ID_KESTRO_ZIVE;
        case KestroDeviceType::KestroOne:
            return CLanguageString::TEXT_STR_ID_KESTRO_ONE;
        default:
            return CLanguageString::TEXT_STR_ID_KESTRO_X;
    }
}

}  // namespace

MultiSettingLockPlan planMultiSettingLock(const QList<KestroDeviceInfoTag>& devices,
                                          bool bIsFirst) {
    MultiSettingLockPlan plan;
    CSystemUtil* const util = CSystemUtil::getInstance();
    for (const KestroDeviceInfoTag& device : devices) {
        if (!device.bIsSelected || device.bIsLockSettingDone ||
            !util->isLockableDeviceType(device.type)) {
            continue;
        }
        // The type's numeric value is the index, so it has to stay below the array's size of 6.
        ++plan.countPerType[static_cast<int>(device.type)];
        ++plan.count;
        if (device.password.isEmpty()) {
            ++plan.withoutPassword;
        } else if (!plan.passwords.contains(device.password)) {
            plan.passwords.append(device.password);
        }
    }
    // One type for all (none taken counts as KestroWW): its own name; a mix: the common one.
    plan.productTextId = CLanguageString::TEXT_STR_ID_MULTI_KESTRO_NAME;
    for (const KestroDeviceType type : {KestroDeviceType::KestroWW, KestroDeviceType::KestroEMEA,
                                        KestroDeviceType::KestroLA, KestroDeviceType::KestroOne}) {
        // One type covers everything when its count equals the total: 2 of 2 matches, 2 of 3
        // leaves the common name.
        if (plan.countPerType[static_cast<int>(type)] == plan.count) {
            plan.productTextId = productTextOf(type);
            break;
        }
    }
    // On a later step the passwords page is chosen even if no password was found.
    plan.opensPasswordSetting = bIsFirst && plan.passwords.isEmpty();
    return plan;
}
