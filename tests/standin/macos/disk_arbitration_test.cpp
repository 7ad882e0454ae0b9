// What DiskArbitration tells about the disks of a machine.
#include <DiskArbitration/DiskArbitration.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro_test/temporary_machine.h"

namespace {

namespace km = kestro::machine;

std::string textOf(CFTypeRef value) {
    char buffer[256] = {};
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID() ||
        !CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                            kCFStringEncodingUTF8)) {
        return "<none>";
    }
    return buffer;
}

// The type ID must be checked before the cast, because CFTypeRef is an untyped pointer and
// static_cast would accept any object. A relative path would be made absolute, as the resolve
// argument is true.
std::string pathOf(CFTypeRef value) {
    UInt8 buffer[1024] = {};
    if (value == nullptr || CFGetTypeID(value) != CFURLGetTypeID() ||
        !CFURLGetFileSystemRepresentation(static_cast<CFURLRef>(value), true, buffer,
                                          sizeof buffer)) {
        return "<none>";
    }
    return reinterpret_cast<const char*>(buffer);
}

class DiskArbitrationTest : public ::testing::Test {
  protected:
    // The machine member is constructed before SetUp runs, so it already exists when the session
    // is created.
    void SetUp() override { session_ = DASessionCreate(kCFAllocatorDefault); }
    void TearDown() override { CFRelease(session_); }

    // The description of `name`, owned by the caller, or null.
    CFDictionaryRef describe(const char* name) {
        DADiskRef disk = DADiskCreateFromBSDName(kCFAllocatorDefault, session_, name);
        // An ASSERT macro cannot be used in a function that returns a value, so the check is an
        // EXPECT followed by an explicit return.
        EXPECT_NE(disk, nullptr) << name;
        if (disk == nullptr) {
            return nullptr;
        }
        CFDictionaryRef description = DADiskCopyDescription(disk);
        // The description comes from a Copy call and has its own reference, so it outlives the
        // disk object released here.
        CFRelease(disk);
        return description;
    }

    kestro::test::TemporaryMachine machine_;
    DASessionRef session_ = nullptr;
};

struct ProtocolCase {
    const char* name;
    km::Shape shape;
    const char* protocol;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class DeviceProtocolTest : public DiskArbitrationTest,
                           public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(DeviceProtocolTest, VolumeDescriptionNamesMountFolderProtocolAndMedia) {
    const km::Machine& machine = machine_.builder().add(GetParam().shape).save();
    const km::Volume& volume = machine.volumes().front();

    // The name is passed with its /dev/ prefix, yet the media name checked below must come back
    // without it.
    CFDictionaryRef description = describe(("/dev/" + volume.bsdName).c_str());

    ASSERT_NE(description, nullptr);
    EXPECT_EQ(pathOf(CFDictionaryGetValue(description, kDADiskDescriptionVolumePathKey)),
              "/Volumes/" + volume.name);
    EXPECT_EQ(textOf(CFDictionaryGetValue(description, kDADiskDescriptionDeviceProtocolKey)),
              GetParam().protocol);
    EXPECT_EQ(textOf(CFDictionaryGetValue(description, kDADiskDescriptionMediaBSDNameKey)),
              volume.bsdName);
    CFRelease(description);
}

INSTANTIATE_TEST_SUITE_P(Buses, DeviceProtocolTest,
                         ::testing::Values(ProtocolCase{"Dongle", km::Shape::KestroEmeaVx20, "USB"},
                                           ProtocolCase{"Stick", km::Shape::UsbStick, "USB"},
                                           ProtocolCase{"Sata", km::Shape::SataDisk, "SATA"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiskArbitrationTest, NameWithoutTheDeviceFolderNamesTheSameDisk) {
    machine_.builder().add(km::Shape::Kestro).save();
    CFDictionaryRef description = describe("disk2s1");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(textOf(CFDictionaryGetValue(description, kDADiskDescriptionMediaBSDNameKey)),
              "disk2s1");
    CFRelease(description);
}

TEST_F(DiskArbitrationTest, WholeDiskHasNoVolumePath) {
    machine_.builder().add(km::Shape::Kestro).save();
    CFDictionaryRef description = describe("disk2");
    ASSERT_NE(description, nullptr);
    // A null result means the key has no value here. The protocol check that follows shows that
    // the description is otherwise filled, so the missing path belongs to the whole disk and not
    // to a failed lookup.
    EXPECT_EQ(CFDictionaryGetValue(description, kDADiskDescriptionVolumePathKey), nullptr);
    EXPECT_EQ(textOf(CFDictionaryGetValue(description, kDADiskDescriptionDeviceProtocolKey)),
              "USB");
    CFRelease(description);
}

// A disk object is made for any name; only its description says whether the disk exists.
TEST_F(DiskArbitrationTest, UnknownNameGivesADiskWithoutDescription) {
    machine_.builder().add(km::Shape::Kestro).save();
    // The names cover a device path with no such disk, a bare word and a network share. The helper
    // also expects a disk object for each, so the null must come from the description.
    for (const char* name : {"/dev/disk9s1", "overlay", "//server/share"}) {
        EXPECT_EQ(describe(name), nullptr) << name;
    }
}

TEST_F(DiskArbitrationTest, UnpluggedDiskHasNoDescriptionAnyMore) {
    machine_.builder().add(km::Shape::Kestro).save();
    // The disk object has to be made before the unplugging: the test shows that the description is
    // looked up when it is copied, not kept from creation.
    DADiskRef disk = DADiskCreateFromBSDName(kCFAllocatorDefault, session_, "disk2s1");
    // The change is made on a second Machine loaded from the same root, and it takes effect
    // through save(). The builder is used only to learn the plug ID.
    km::Machine machine = km::Machine::load(machine_.root());
    ASSERT_TRUE(machine.removePlugged(machine_.builder().plugged().front().plugId));
    machine.save();
    EXPECT_EQ(DADiskCopyDescription(disk), nullptr);
    CFRelease(disk);
}

TEST_F(DiskArbitrationTest, NullNameOrSessionGivesNoDisk) {
    EXPECT_EQ(DADiskCreateFromBSDName(kCFAllocatorDefault, session_, nullptr), nullptr);
    EXPECT_EQ(DADiskCreateFromBSDName(kCFAllocatorDefault, nullptr, "disk2"), nullptr);
    // The type check also shows that the session passed in the first call was a real one, so the
    // null name alone explains that result.
    EXPECT_EQ(CFGetTypeID(session_), DASessionGetTypeID());
}

}  // namespace
