// Where the several-devices settings-lock flow starts: which devices it takes, the product name
// of its pages and the passwords it must ask for.
#include <gtest/gtest.h>

#include "language_string.h"
#include "multi_setting_lock.h"

namespace kestro::test {
namespace {

// The defaults make a device that is a candidate for the lock flow, so a row of a test names only
// what sets it apart. An empty password stands for a device without a stored one.
KestroDeviceInfoTag record(KestroDeviceType type, const char* password, bool selected = true,
                           bool done = false) {
    KestroDeviceInfoTag device;
    device.type = type;
    device.password = QString::fromLatin1(password);
    device.bIsSelected = selected;
    device.bIsLockSettingDone = done;
    return device;
}

// Of the eight records, the unselected one, the finished one, the plain Kestro and the USB stick
// drop out, which leaves four KestroEMEA. One of these has no password. "Same1234" occurs twice
// but is listed once, while "same1234" stays beside it because passwords differ by case.
TEST(MultiSettingLockTest, TakesSelectedLockableDevicesNotYetDone) {
    const MultiSettingLockPlan plan = planMultiSettingLock(
        {record(KestroDeviceType::KestroEMEA, "Same1234"), record(KestroDeviceType::KestroEMEA, ""),
         record(KestroDeviceType::KestroEMEA, "same1234"),
         record(KestroDeviceType::KestroEMEA, "Same1234"),
         record(KestroDeviceType::KestroEMEA, "Other123", false),
         record(KestroDeviceType::KestroEMEA, "Done1234", true, true),
         record(KestroDeviceType::Kestro, "Plain123"), record(KestroDeviceType::USB, "")},
        true);
    EXPECT_EQ(plan.count, 4);
    EXPECT_EQ(plan.withoutPassword, 1);
    EXPECT_EQ(plan.passwords, (QStringList{"Same1234", "same1234"}));
    // The Kestro and USB records do not count towards the name: the four taken devices share one
    // type, so the plan names that product and not a mix.
    EXPECT_EQ(plan.productTextId, CLanguageString::TEXT_STR_ID_KESTRO_ZIVE);
    EXPECT_FALSE(plan.opensPasswordSetting);
}

// The password setting opens at once only when this is the first attempt and no taken device has a
// stored password. The last two rows each break one of these conditions.
TEST(MultiSettingLockTest, ProductNameAndFirstPage) {
    struct Case {
        const char* name;
        QList<KestroDeviceInfoTag> devices;
        bool bIsFirst;
        unsigned productTextId;
        bool opensPasswordSetting;
    };
    // An empty list still gets a product name, the same one as KestroLA and KestroWW.
    const Case cases[] = {
        {"none taken", {}, true, CLanguageString::TEXT_STR_ID_KESTRO_X, true},
        {"all KestroLA",
         {record(KestroDeviceType::KestroLA, ""), record(KestroDeviceType::KestroLA, "")},
         true,
         CLanguageString::TEXT_STR_ID_KESTRO_X,
         true},
        {"all KestroOne",
         {record(KestroDeviceType::KestroOne, ""), record(KestroDeviceType::KestroOne, "")},
         true,
         CLanguageString::TEXT_STR_ID_KESTRO_ONE,
         true},
        {"a mix",
         {record(KestroDeviceType::KestroWW, ""), record(KestroDeviceType::KestroOne, "")},
         true,
         CLanguageString::TEXT_STR_ID_MULTI_KESTRO_NAME,
         true},
        {"a retry without passwords",
         {record(KestroDeviceType::KestroWW, ""), record(KestroDeviceType::KestroWW, "")},
         false,
         CLanguageString::TEXT_STR_ID_KESTRO_X,
         false},
        {"a stored password",
         {record(KestroDeviceType::KestroWW, "Stored12"), record(KestroDeviceType::KestroWW, "")},
         true,
         CLanguageString::TEXT_STR_ID_KESTRO_X,
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const MultiSettingLockPlan plan = planMultiSettingLock(test.devices, test.bIsFirst);
        EXPECT_EQ(plan.productTextId, test.productTextId);
        EXPECT_EQ(plan.opensPasswordSetting, test.opensPasswordSetting);
    }
}

}  // namespace
}  // namespace kestro::test
