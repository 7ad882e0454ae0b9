// Entries 3 and 8 on simulated machines: the identity of the dongle behind a path (or behind
// the host's folder) copied into the host's buffers, and the failures that leave them as they
// were.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kestro_test/temporary_machine.h"
#include "service_host.h"
#include "tessaro/error_codes.h"
#include "vornik/device_info.h"

namespace {

namespace km = kestro::machine;
using kestro::test::entryAt;

constexpr uint8_t kUntouched = 0xA5;

// The host's buffers, filled with a pattern that no lookup writes.
struct Outputs {
    // The members have no initialisers, so this fill covers the whole object, padding included;
    // untouched() reads the padding too and needs it to hold a known value.
    Outputs() { std::memset(this, kUntouched, sizeof *this); }

    bool untouched() const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(this);
        for (size_t i = 0; i < sizeof *this; ++i) {
            if (bytes[i] != kUntouched) {
                return false;
            }
        }
        return true;
    }

    uint8_t deviceType;
    char vid[5];
    char pid[5];
    char serialNumber[256];
    uint32_t serialNumberLen;
    char diskPath[1024];
    uint32_t diskPathLen;
};

// The entry receives bare pointers and no sizes, so the array lengths in Outputs must stay at
// least as large as what the entry writes.
int32_t deviceInfoFromPath(const char* path, Outputs& out) {
    return entryAt<tZd_KestroService_LicenseGetDeviceInfoFromPath>(
        ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO_FROM_PATH)(path, &out.deviceType, out.vid, out.pid,
                                                          out.serialNumber, &out.serialNumberLen,
                                                          out.diskPath, &out.diskPathLen);
}

int32_t deviceInfo(Outputs& out) {
    return entryAt<tZd_KestroService_LicenseGetDeviceInfo>(ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO)(
        &out.deviceType, out.vid, out.pid, out.serialNumber, &out.serialNumberLen, out.diskPath,
        &out.diskPathLen);
}

// The outputs hold the record's fields, each buffer cleared behind what was copied.
void expectCopied(const Outputs& out, const DeviceInfo& record) {
    EXPECT_EQ(out.deviceType, static_cast<uint8_t>(record.deviceType));
    // Compares all five bytes, so the bytes behind a shorter text must match as well.
    EXPECT_EQ(std::memcmp(out.vid, record.vid, sizeof out.vid), 0);
    EXPECT_EQ(std::memcmp(out.pid, record.pid, sizeof out.pid), 0);
    EXPECT_EQ(out.serialNumberLen, record.serialNumberLen);
    EXPECT_EQ(std::string(out.serialNumber, out.serialNumberLen),
              std::string(record.serialNumber, record.serialNumberLen));
    // The length leaves out the terminator: for KX20-0042 it is 9, and index 9 holds the null.
    EXPECT_EQ(out.serialNumber[out.serialNumberLen], '\0');
    EXPECT_EQ(out.diskPathLen, record.diskPathLen);
    EXPECT_STREQ(out.diskPath, record.diskPath);
    // For a path shorter than the buffer, this byte would still be 0xA5 if only the text had been
    // copied; zero shows that the clearing ran to the end.
    EXPECT_EQ(out.diskPath[sizeof out.diskPath - 1], '\0');
}

struct Dongle {
    km::Shape shape;
    uint8_t deviceType;
    unsigned productId;  // of the storage device; 0 for a disk that is no USB device
};

class DeviceInfoOfVolume : public testing::TestWithParam<Dongle> {
  protected:
    void SetUp() override {
        // The serial goes in as lower case; the entry-eight test expects it back as KX20-0042.
        machine_.builder().add(GetParam().shape, {.drive = "E:", .serial = "kx20-0042"}).save();
    }

    // save() is called here for the description it returns; the first volume in it belongs to the
    // one device SetUp plugged.
    std::string volumePath() { return kestro::test::volumeLibraryPath(machine_.builder().save()); }

    kestro::test::TemporaryMachine machine_;
};

// The direct library lookup supplies the record, and the entry's output is compared with it field
// by field. The fixed values checked afterwards come from the test itself, so a mistake shared by
// both lookups still shows.
TEST_P(DeviceInfoOfVolume, EntryEightCopiesTheIdentityOfTheVolumesDevice) {
    DeviceInfo record{};
    ASSERT_EQ(License_DeviceInfoGet(volumePath().c_str(), &record), 0);
    Outputs out;
    ASSERT_EQ(deviceInfoFromPath(volumePath().c_str(), out), 0);
    expectCopied(out, record);
    EXPECT_EQ(out.deviceType, GetParam().deviceType);
    // The disk row has product id 0 and skips these checks. The ids are hex text, so base 16 turns
    // 05DD into 0x05DD, whichever case the digits have.
    if (GetParam().productId != 0) {
        EXPECT_EQ(std::stoul(std::string(out.vid), nullptr, 16), 0x05DDu);
        EXPECT_EQ(std::stoul(std::string(out.pid), nullptr, 16), GetParam().productId);
        EXPECT_EQ(std::string(out.serialNumber), "KX20-0042");
    }
}

TEST_P(DeviceInfoOfVolume, EntryThreeLooksAtTheFolderTheHostRunsFrom) {
    Outputs out;
#ifdef ZD_FLAVOUR_WINDOWS
    // The host made its own folder, here the volume's root, the current folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    const km::Machine& description = machine_.builder().save();
    std::filesystem::current_path(description.volumeFolder(description.volumes().front()));
    const int32_t result = deviceInfo(out);
    // Restored before the assertion, because a failed ASSERT returns at once and would leave the
    // process in the volume's folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(result, 0);
    DeviceInfo record{};
    ASSERT_EQ(License_DeviceInfoGet(volumePath().c_str(), &record), 0);
    expectCopied(out, record);
#else
    // The folder that holds this test program's bundle is on no volume of the machine; the
    // host program's test runs a program from a bundle on the dongle.
    EXPECT_EQ(deviceInfo(out), ZD_ERROR_DEVICE_INFO_LOOKUP);
    EXPECT_TRUE(out.untouched());
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceInfoOfVolume,
    testing::Values(Dongle{km::Shape::Kestro, DEVICE_TYPE_USB_STORAGE, 0xE003},
                    Dongle{km::Shape::KestroWwVx10, DEVICE_TYPE_USB_STORAGE, 0xE005},
                    Dongle{km::Shape::KestroEmeaVx20, DEVICE_TYPE_USB_STORAGE, 0xE013},
                    Dongle{km::Shape::SataDisk, DEVICE_TYPE_OTHER_STORAGE, 0}),
    [](const testing::TestParamInfo<Dongle>& info) {
        std::string name = km::shapeName(info.param.shape);
        // GoogleTest allows only letters, digits and underscores in parameter names, so the dashes
        // are removed.
        std::erase(name, '-');
        return name;
    });

class DeviceInfoRefused : public testing::TestWithParam<const char*> {};

// Both rows expect the bad-mode code rather than the lookup failure that an unknown path gives,
// which tells a refused argument from a search that found nothing.
TEST_P(DeviceInfoRefused, EntryEightRefusesAPathThatNamesNothingBeforeLooking) {
    Outputs out;
    EXPECT_EQ(deviceInfoFromPath(GetParam(), out), ZD_ERROR_BAD_MODE);
    EXPECT_TRUE(out.untouched());
}

INSTANTIATE_TEST_SUITE_P(Paths, DeviceInfoRefused, testing::Values("", nullptr),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == nullptr ? "Null" : "Empty");
                         });

TEST(DeviceInfo, AFailedLookupLeavesTheOutputsAsTheyWere) {
    kestro::test::TemporaryMachine machine;
    machine.builder().add(km::Shape::Kestro, {.drive = "E:"}).save();
    Outputs out;
#ifdef ZD_FLAVOUR_WINDOWS
    const char* nowhere = "Q:\\";
#else
    const char* nowhere = "/Volumes/NoSuchVolume";
#endif
    // This path is neither null nor empty, so it passes the argument check and fails in the
    // lookup, with a different code.
    EXPECT_EQ(deviceInfoFromPath(nowhere, out), ZD_ERROR_DEVICE_INFO_LOOKUP);
    EXPECT_TRUE(out.untouched());
}

TEST(DeviceInfo, AMissingOutputIsRefusedBeforeLooking) {
    Outputs out;
    EXPECT_EQ(entryAt<tZd_KestroService_LicenseGetDeviceInfoFromPath>(
                  ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO_FROM_PATH)(
                  "E:\\", &out.deviceType, out.vid, out.pid, nullptr, &out.serialNumberLen,
                  out.diskPath, &out.diskPathLen),
              ZD_ERROR_BAD_PARAMETER);
    // Here the last pointer is null, in the call above the serial buffer; the other arguments are
    // filled in, so each call is refused for one argument alone.
    EXPECT_EQ(
        entryAt<tZd_KestroService_LicenseGetDeviceInfo>(ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO)(
            &out.deviceType, out.vid, out.pid, out.serialNumber, &out.serialNumberLen, out.diskPath,
            nullptr),
        ZD_ERROR_BAD_PARAMETER);
    EXPECT_TRUE(out.untouched());
}

}  // namespace
