// What the IOKit registry shows of a machine's disks and USB devices.
#include <IOKit/IOBSD.h>
#include <IOKit/IOKitLib.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro_macos/inspection.h"
#include "kestro_test/temporary_machine.h"

namespace {

namespace km = kestro::machine;

// Checks the registry entries IOKit shows for a temporary machine: lookup by BSD name, walks to
// parents, property searches and reference counts. A test saves a device shape, fetches the media
// entry and reads properties from it or from entries around it. The two flags combined here make a
// search continue from an entry through its ancestors; without the parents flag it goes down to
// the children. The fixture collects the entries it hands out, releases them in TearDown and then
// compares the live object count with the one taken in SetUp.
constexpr IOOptionBits kUpwards = kIORegistryIterateRecursively | kIORegistryIterateParents;

std::string textOf(CFTypeRef value) {
    char buffer[256] = {};
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID() ||
        !CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                            kCFStringEncodingUTF8)) {
        return "<none>";
    }
    return buffer;
}

// -1 when absent or not a number.
int64_t numberOf(CFTypeRef value) {
    int64_t number = -1;
    if (value == nullptr || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number)) {
        return -1;
    }
    return number;
}

// Entries from media() and parentOf() belong to the fixture, and a test must not release them. An
// entry fetched directly from IOKit is the test's own to release, or the count in TearDown will
// not match.
class IORegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { ioObjectsBefore_ = kestro_IOLiveObjectCount(); }
    void TearDown() override {
        for (io_object_t object : owned_) {
            EXPECT_EQ(IOObjectRelease(object), KERN_SUCCESS);
        }
        // This must come after the loop, since the collected entries still count as live until
        // they are released.
        EXPECT_EQ(kestro_IOLiveObjectCount(), ioObjectsBefore_);
    }

    io_service_t media(const char* bsdName) {
        // The matching dictionary needs no release here because the call consumes it, whether or
        // not a service is found.
        io_service_t found = IOServiceGetMatchingService(
            kIOMainPortDefault, IOBSDNameMatching(kIOMainPortDefault, 0, bsdName));
        // Null is left out of the list, as releasing it returns an error and would fail the check
        // in TearDown.
        if (found != IO_OBJECT_NULL) {
            owned_.push_back(found);
        }
        return found;
    }

    // Returns null when there is no parent, which is what ends the walk in the test of the plane's
    // top. Each call that succeeds adds one reference to the list, even for an entry fetched
    // before.
    io_registry_entry_t parentOf(io_registry_entry_t entry) {
        io_registry_entry_t parent = IO_OBJECT_NULL;
        if (IORegistryEntryGetParentEntry(entry, kIOServicePlane, &parent) == KERN_SUCCESS) {
            owned_.push_back(parent);
        }
        return parent;
    }

    // A property found from `entry` upwards, as text or number; the copy is released here.
    std::string searchText(io_registry_entry_t entry, CFStringRef key,
                           IOOptionBits options = kUpwards) {
        CFTypeRef value = IORegistryEntrySearchCFProperty(entry, kIOServicePlane, key,
                                                          kCFAllocatorDefault, options);
        std::string text = textOf(value);
        if (value != nullptr) {
            CFRelease(value);
        }
        return text;
    }
    // Absent and non-numeric properties both give -1, so a test can expect -1 for a missing ID.
    int64_t searchNumber(io_registry_entry_t entry, CFStringRef key) {
        CFTypeRef value = IORegistryEntrySearchCFProperty(entry, kIOServicePlane, key,
                                                          kCFAllocatorDefault, kUpwards);
        const int64_t number = numberOf(value);
        if (value != nullptr) {
            CFRelease(value);
        }
        return number;
    }
    std::string ownText(io_registry_entry_t entry, CFStringRef key) {
        // This call reads the entry's own properties and does not walk the plane, unlike the two
        // search helpers.
        CFTypeRef value = IORegistryEntryCreateCFProperty(entry, key, kCFAllocatorDefault, 0);
        std::string text = textOf(value);
        if (value != nullptr) {
            CFRelease(value);
        }
        return text;
    }

    kestro::test::TemporaryMachine machine_;

  private:
    // One element stands for one reference, so the same entry may be listed, and released, more
    // than once.
    std::vector<io_object_t> owned_;
    long ioObjectsBefore_ = 0;
};

TEST_F(IORegistryTest, BsdNameMatchingFindsTheVolumeMedia) {
    machine_.builder().add(km::Shape::Kestro).save();
    const io_service_t volume = media("disk2s1");
    ASSERT_NE(volume, IO_OBJECT_NULL);
    EXPECT_EQ(ownText(volume, CFSTR(kIOBSDNameKey)), "disk2s1");
    EXPECT_EQ(media("disk7s1"), IO_OBJECT_NULL);
}

TEST_F(IORegistryTest, VolumeMediaHangsBelowItsWholeDisk) {
    machine_.builder().add(km::Shape::Kestro).save();
    const io_registry_entry_t whole = parentOf(media("disk2s1"));
    ASSERT_NE(whole, IO_OBJECT_NULL);
    EXPECT_EQ(ownText(whole, CFSTR(kIOBSDNameKey)), "disk2");
}

// The matching dictionary is consumed: the caller's extra reference is the only one left.
TEST_F(IORegistryTest, GetMatchingServiceConsumesTheMatchingDictionary) {
    machine_.builder().add(km::Shape::Kestro).save();
    for (const char* name : {"disk2s1", "disk9"}) {
        CFMutableDictionaryRef matching = IOBSDNameMatching(kIOMainPortDefault, 0, name);
        // The extra reference keeps the dictionary alive so that its count can be read after the
        // call: 1 from creation plus 1 here, minus 1 consumed, leaves 1. The two names cover a
        // match and a miss.
        CFRetain(matching);
        const io_service_t found = IOServiceGetMatchingService(kIOMainPortDefault, matching);
        EXPECT_EQ(CFGetRetainCount(matching), 1) << name;
        CFRelease(matching);
        if (found != IO_OBJECT_NULL) {
            // This entry did not come through media(), so nothing else would release it.
            IOObjectRelease(found);
        }
    }
    EXPECT_EQ(IOServiceGetMatchingService(kIOMainPortDefault, nullptr), IO_OBJECT_NULL);
    EXPECT_EQ(IOBSDNameMatching(kIOMainPortDefault, 0, nullptr), nullptr);
}

struct UsbCase {
    const char* name;
    km::Shape shape;
    int64_t vendorId;
    int64_t productId;
};

void PrintTo(const UsbCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added beside the fixture because TestWithParam would bring in a
// second ::testing::Test base.
class UsbPropertiesTest : public IORegistryTest, public ::testing::WithParamInterface<UsbCase> {};

TEST_P(UsbPropertiesTest, SearchUpFromTheMediaFindsTheStorageDevicesIdsAndSerial) {
    machine_.builder().add(GetParam().shape, {.serial = "SN 1"}).save();
    const io_service_t volume = media("disk2s1");
    ASSERT_NE(volume, IO_OBJECT_NULL);
    // The IDs are not asked of the media entry alone: the search climbs until an ancestor has the
    // key. The last check shows that a USB serial is not found under the key that the SATA test
    // uses.
    EXPECT_EQ(searchNumber(volume, CFSTR("idVendor")), GetParam().vendorId);
    EXPECT_EQ(searchNumber(volume, CFSTR("idProduct")), GetParam().productId);
    EXPECT_EQ(searchText(volume, CFSTR("USB Serial Number")), "SN 1");
    EXPECT_EQ(searchText(volume, CFSTR("Serial Number")), "<none>");
}

// The first three devices share a vendor ID and differ only in the product ID, so both numbers are
// needed to tell the rows apart.
INSTANTIATE_TEST_SUITE_P(
    Devices, UsbPropertiesTest,
    ::testing::Values(UsbCase{"Kestro", km::Shape::Kestro, 0x05DD, 0xE003},
                      UsbCase{"FirstGeneration", km::Shape::KestroWwVx10, 0x05DD, 0xE005},
                      UsbCase{"SecondGeneration", km::Shape::KestroWwVx20, 0x05DD, 0xE012},
                      UsbCase{"Stick", km::Shape::UsbStick, 0x0781, 0x5581}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IORegistryTest, DeviceWithoutSerialDescriptorHasNoUsbSerialNumber) {
    machine_.builder().add(km::Shape::UsbStick, {.withoutSerial = true}).save();
    const io_service_t volume = media("disk2s1");
    EXPECT_EQ(searchText(volume, CFSTR("USB Serial Number")), "<none>");
    // Finding the product ID shows that the search does reach the USB device, so the missing
    // serial is not caused by a walk that stopped early.
    EXPECT_EQ(searchNumber(volume, CFSTR("idProduct")), 0x5581);
}

TEST_F(IORegistryTest, SataDiskCarriesItsSerialNumberAndNoUsbIds) {
    machine_.builder().add(km::Shape::SataDisk, {.serial = "WD-1234"}).save();
    const io_service_t volume = media("disk2s1");
    EXPECT_EQ(searchText(volume, CFSTR("Serial Number")), "WD-1234");
    EXPECT_EQ(searchNumber(volume, CFSTR("idVendor")), -1);
}

TEST_F(IORegistryTest, WithoutRecursionOnlyTheEntryItselfIsAsked) {
    machine_.builder().add(km::Shape::Kestro).save();
    const io_service_t volume = media("disk2s1");
    // With options 0 the serial held further up is not found, while the entry's own BSD name is.
    // This separates a missing property from a search that does not climb.
    EXPECT_EQ(searchText(volume, CFSTR("USB Serial Number"), 0), "<none>");
    EXPECT_EQ(searchText(volume, CFSTR(kIOBSDNameKey), 0), "disk2s1");
    EXPECT_EQ(ownText(volume, CFSTR("USB Serial Number")), "<none>");
}

TEST_F(IORegistryTest, RecursionWithoutParentsSearchesTheChildren) {
    machine_.builder().add(km::Shape::Kestro).save();
    const io_registry_entry_t whole = parentOf(media("disk2s1"));
    // Two steps up from disk2s1 lead past the whole disk, so the search downwards meets disk2
    // before its child disk2s1.
    const io_registry_entry_t disk = parentOf(whole);
    EXPECT_EQ(searchText(disk, CFSTR(kIOBSDNameKey), kIORegistryIterateRecursively), "disk2");
}

TEST_F(IORegistryTest, ParentWalkEndsAtTheTopOfThePlane) {
    machine_.builder().add(km::Shape::Kestro).save();
    io_registry_entry_t entry = media("disk2s1");
    int depth = 0;
    for (io_registry_entry_t parent = parentOf(entry); parent != IO_OBJECT_NULL;
         parent = parentOf(parent)) {
        entry = parent;
        // The limit stops the test if the parent links ever form a loop.
        ASSERT_LT(++depth, 20);
    }
    io_registry_entry_t none = IO_OBJECT_NULL;
    // The loop leaves the topmost entry in this variable, so asking once more must report that
    // there is no parent. The depth counts steps, not entries: seven entries are joined by six
    // steps.
    EXPECT_EQ(IORegistryEntryGetParentEntry(entry, kIOServicePlane, &none), kIOReturnNoDevice);
    // media, whole disk, disk, storage device, dongle hub, root hub, host controller
    EXPECT_EQ(depth, 6);
}

TEST_F(IORegistryTest, ReleaseCountsReferencesAndRefusesUnknownObjects) {
    machine_.builder().add(km::Shape::Kestro).save();
    // The entry is fetched directly because media() would list it for another release in TearDown,
    // after this test has already used up its references.
    const io_service_t volume = IOServiceGetMatchingService(
        kIOMainPortDefault, IOBSDNameMatching(kIOMainPortDefault, 0, "disk2s1"));
    // The fetch gives one reference and this call a second. Two releases bring the count to zero,
    // and the third is refused because the name no longer refers to an object.
    EXPECT_EQ(IOObjectRetain(volume), KERN_SUCCESS);
    EXPECT_EQ(IOObjectRelease(volume), KERN_SUCCESS);
    EXPECT_EQ(IOObjectRelease(volume), KERN_SUCCESS);
    EXPECT_EQ(IOObjectRelease(volume), KERN_INVALID_NAME);
    EXPECT_EQ(IOObjectRelease(IO_OBJECT_NULL), KERN_INVALID_NAME);
}

}  // namespace
