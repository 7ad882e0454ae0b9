/*
 * Tests the lookup that leads from a path to the storage device under it, run against simulated
 * machines with USB and SATA disks. A test plugs a device, takes the mount folder that plug
 * returns, and passes it or a path below it to physicalDriveInfo, which keeps the result, the
 * record and both output streams. Parameterized suites vary device, path and serial; the single
 * tests hold the printed lines, the failures and parallel use. The fixture compares the counts of
 * live objects around each test.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_macos/inspection.h"
#include "kestro_test/temporary_machine.h"
#include "vornik/device_info.h"
#include "vornik/lookup_mac.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;

// What one call left behind. The record starts zeroed, so a field that a failed lookup did not
// touch reads as 0 or as an empty text.
struct Lookup {
    int32_t result = 0;
    DeviceInfo info{};
    std::string out;
    std::string err;
};

// Each test builds its own machine; every lookup must give back every CF and IOKit object it
// obtained, on every path.
class MacLookupTest : public ::testing::Test {
  protected:
    // The counts are compared with those at the start, not with zero, so objects already alive
    // before the test do not make it fail.
    void SetUp() override {
        cfObjectsBefore_ = kestro_CFLiveObjectCount();
        ioObjectsBefore_ = kestro_IOLiveObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(kestro_CFLiveObjectCount(), cfObjectsBefore_) << "CF objects left unreleased";
        EXPECT_EQ(kestro_IOLiveObjectCount(), ioObjectsBefore_) << "IOKit objects left";
    }

    // Plugs one device and returns the mount folder of its volume, "/Volumes/<name>".
    std::string plug(km::Shape shape, const km::PlugOptions& options = {}) {
        machine_.builder().add(shape, options);
        const km::Machine& machine = machine_.builder().save();
        // The volume is found by its disk id, because a machine can hold volumes of devices
        // plugged earlier, as in the parallel test with its two dongles.
        const std::string& diskId = machine_.builder().plugged().back().diskId;
        for (const km::Volume& volume : machine.volumes()) {
            if (volume.diskId == diskId) {
                return "/Volumes/" + volume.name;
            }
        }
        // The ASSERT_ macros cannot be used in a function that returns a value. This marks the
        // test as failed and lets it go on with an empty path.
        ADD_FAILURE() << "no volume on the plugged device";
        return {};
    }

    // Where the last plugged volume's files lie on this host, to put files there.
    fs::path hostFolderOfLastVolume() {
        // The last volume belongs to the device plugged last, so this must be called before
        // another one is plugged.
        const km::Machine& machine = machine_.builder().save();
        return machine.volumeFolder(machine.volumes().back());
    }

    static Lookup physicalDriveInfo(const char* path) {
        Lookup lookup;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        lookup.result = GetPhysicalDriveInfo(path, &lookup.info);
        // Pushes lines still held in the stdio buffer into the capture before it is read.
        std::fflush(stdout);
        lookup.err = ::testing::internal::GetCapturedStderr();
        lookup.out = ::testing::internal::GetCapturedStdout();
        return lookup;
    }

    // Destroyed only after TearDown, so the object counts are compared while the machine still
    // exists.
    kestro::test::TemporaryMachine machine_;

  private:
    long cfObjectsBefore_ = 0;
    long ioObjectsBefore_ = 0;
};

// The expected ids are texts in lower-case hexadecimal with leading zeros dropped: the vendor
// number 0x05DD is "5dd", not "05dd".
struct UsbCase {
    const char* name;
    km::Shape shape;
    const char* vid;
    const char* pid;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const UsbCase& c, std::ostream* os) {
    *os << c.name;
}

class UsbStorageLookupTest : public MacLookupTest, public ::testing::WithParamInterface<UsbCase> {};

TEST_P(UsbStorageLookupTest, GivesTheMountFolderAndLowerCaseIdsWithoutLeadingZeros) {
    const std::string folder = plug(GetParam().shape, {.serial = "ks0001"});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    ASSERT_EQ(lookup.result, 0) << lookup.out << lookup.err;
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_USB_STORAGE);
    EXPECT_STREQ(lookup.info.vid, GetParam().vid);
    EXPECT_STREQ(lookup.info.pid, GetParam().pid);
    EXPECT_STREQ(lookup.info.serialNumber, "KS0001");
    EXPECT_EQ(lookup.info.serialNumberLen, 6u);
    // folder is a std::string, so this compares characters and not addresses.
    EXPECT_EQ(lookup.info.diskPath, folder);
    EXPECT_EQ(lookup.info.diskPathLen, folder.size());
}

// The lambda turns each case's name into the last part of the test's name, so names must be unique
// within a suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Devices, UsbStorageLookupTest,
    ::testing::Values(UsbCase{"Kestro", km::Shape::Kestro, "5dd", "e003"},
                      UsbCase{"FirstGenerationEmea", km::Shape::KestroEmeaVx10, "5dd", "e007"},
                      UsbCase{"SecondGenerationEmea", km::Shape::KestroEmeaVx20, "5dd", "e013"},
                      UsbCase{"SecondGenerationLa", km::Shape::KestroLaVx20, "5dd", "e014"},
                      UsbCase{"OtherMakersStick", km::Shape::UsbStick, "781", "5581"}),
    [](const auto& info) { return std::string(info.param.name); });

// Dropping the leading zero must not change the number: "5dd" read in base 16 is 0x05DD again.
TEST_F(MacLookupTest, HexadecimalIdsParseToTheUsbNumbers) {
    const std::string folder = plug(km::Shape::Kestro);
    const Lookup lookup = physicalDriveInfo(folder.c_str());
    ASSERT_EQ(lookup.result, 0);
    EXPECT_EQ(std::strtoul(lookup.info.vid, nullptr, 16), 0x05DDu);
    EXPECT_EQ(std::strtoul(lookup.info.pid, nullptr, 16), 0xE003u);
}

// makeFolder says whether the test creates a folder or a file at the relative path.
struct PathCase {
    const char* name;
    const char* relative;  // below the volume's mount folder
    bool makeFolder;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathOnVolumeTest : public MacLookupTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathOnVolumeTest, AnyPathOnTheVolumeFindsItsMountFolder) {
    const std::string folder = plug(km::Shape::KestroWwVx20, {.serial = "A1"});
    // The same place has two names: `path` is what the lookup is given, below /Volumes, and
    // hostPath is where the entry really lies. With an empty relative path the lookup gets the
    // mount folder with a trailing slash, with "./" a path ending in "/./".
    const std::string path = folder + "/" + GetParam().relative;
    const fs::path hostPath = hostFolderOfLastVolume() / GetParam().relative;
    // The entry has to exist, since a missing path makes the lookup fail even on a plugged volume.
    if (GetParam().makeFolder) {
        fs::create_directories(hostPath);
    } else {
        // An ofstream creates the file but not its parents, and a failed open would pass unnoticed
        // here.
        fs::create_directories(hostPath.parent_path());
        std::ofstream(hostPath) << "x";
    }

    const Lookup lookup = physicalDriveInfo(path.c_str());

    ASSERT_EQ(lookup.result, 0) << lookup.out;
    EXPECT_EQ(lookup.info.diskPath, folder);
    EXPECT_STREQ(lookup.info.pid, "e012");
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_USB_STORAGE);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathOnVolumeTest,
    ::testing::Values(PathCase{"Root", "", true}, PathCase{"RootWithSlash", "./", true},
                      PathCase{"DeepFolder", "a/b/c/d", true},
                      PathCase{"FileDeepInside", "Orbalo.app/Contents/MacOS/tarpex", false},
                      PathCase{"FolderWithBlanks", "Program Files/x y", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The volume is there and only the path is missing: the lookup must fail and not fall back to the
// nearest folder that exists.
TEST_F(MacLookupTest, MissingPathOnAVolumeFails) {
    const std::string folder = plug(km::Shape::Kestro);
    const Lookup lookup = physicalDriveInfo((folder + "/no/such/file").c_str());
    EXPECT_EQ(lookup.result, -1);
}

struct SerialCase {
    const char* name;
    std::string raw;
    std::string cleaned;
    uint32_t length;  // the registry string's character count before the clean-up
};

void PrintTo(const SerialCase& c, std::ostream* os) {
    *os << c.name;
}

class SerialLookupTest : public MacLookupTest, public ::testing::WithParamInterface<SerialCase> {};

// Each inner blank becomes an underscore and trailing blanks go, while the length keeps the count
// from before. "ab 12  x " has 9 characters and comes out as "AB_12__X", which has 8, with a
// length of 9. The length therefore cannot serve as the length of the cleaned text.
TEST_P(SerialLookupTest, SerialIsUpperCasedAndItsBlanksCleaned) {
    const std::string folder = plug(km::Shape::Kestro, {.serial = GetParam().raw});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    ASSERT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_USB_STORAGE);
    EXPECT_EQ(lookup.info.serialNumber, GetParam().cleaned);
    EXPECT_EQ(lookup.info.serialNumberLen, GetParam().length);
    // Holds for the longest serial as well: even with 255 characters the field must end in a
    // terminator.
    EXPECT_EQ(lookup.info.serialNumber[sizeof lookup.info.serialNumber - 1], '\0');
}

// A serial that is too long or cannot be encoded gives an empty text with length 0, not a
// shortened one, and the device still counts as USB storage. The literal with the "1" is split
// because a hexadecimal escape takes in every hex digit that follows, so "\x8f1" would be read as
// one escape.
INSTANTIATE_TEST_SUITE_P(
    Serials, SerialLookupTest,
    ::testing::Values(
        SerialCase{"InnerAndTrailingBlanks", "ab 12  x ", "AB_12__X", 9},
        SerialCase{"TrailingBlanksKeepTheirCount", "kx77   ", "KX77", 7},
        SerialCase{"LeadingBlankStays", " lead", " LEAD", 5},
        // The system encoding is Mac Roman: e-acute is one byte there and is no ASCII letter.
        SerialCase{"MacRomanLetter", "\xc3\xa9t\xc3\xa9", "\x8eT\x8e", 3},
        // No Mac Roman form: the serial stays empty, the device is still a USB disk.
        SerialCase{"NotInTheSystemEncoding",
                   "\xe5\xba\x8f"
                   "1",
                   "", 0},
        SerialCase{"LongestThatFits", std::string(255, 'a'), std::string(255, 'A'), 255},
        SerialCase{"LongerThanTheField", std::string(300, 'a'), "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A result of 0 does not mean the device was determined: the ids are filled in before the serial
// is found missing, and only deviceType tells the two outcomes apart.
TEST_F(MacLookupTest, UsbDiskWithoutSerialKeepsItsIdsButIsNotDetermined) {
    const std::string folder = plug(km::Shape::Kestro, {.withoutSerial = true});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    EXPECT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_UNKNOWN);
    EXPECT_STREQ(lookup.info.vid, "5dd");
    EXPECT_STREQ(lookup.info.pid, "e003");
    EXPECT_STREQ(lookup.info.serialNumber, "");
    EXPECT_NE(lookup.out.find("in find_usb_info(), snRef == NULL\n"), std::string::npos);
}

// The serial gets the same clean-up as a USB one: "wd-ab 12 " loses its trailing blank and becomes
// "WD-AB_12", with the length still 9. Both ids stay empty.
TEST_F(MacLookupTest, SataDiskGivesItsOwnSerialAndNoUsbIds) {
    const std::string folder = plug(km::Shape::SataDisk, {.serial = "wd-ab 12 "});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    ASSERT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_OTHER_STORAGE);
    EXPECT_STREQ(lookup.info.vid, "");
    EXPECT_STREQ(lookup.info.pid, "");
    EXPECT_STREQ(lookup.info.serialNumber, "WD-AB_12");
    EXPECT_EQ(lookup.info.serialNumberLen, 9u);
    EXPECT_EQ(lookup.info.diskPath, folder);
}

TEST_F(MacLookupTest, SataDiskWithoutSerialIsNotDetermined) {
    const std::string folder = plug(km::Shape::SataDisk, {.withoutSerial = true});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    EXPECT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.info.deviceType, DEVICE_TYPE_UNKNOWN);
    // The line with the serial must not appear, only the one that reports it missing.
    EXPECT_EQ(lookup.out.find("got hdd"), std::string::npos);
    EXPECT_NE(lookup.out.find("in find_hdd_info(), snRef == NULL\n"), std::string::npos);
}

// Compares the whole output, so the wording and order of the lines are fixed, and an added line
// fails the test too. The printed strlen is the count before the clean-up: "ks 1 " gives KS_1 with
// 5.
TEST_F(MacLookupTest, PrintsEachStepOfAUsbLookupOnTheStandardOutput) {
    const std::string folder = plug(km::Shape::Kestro, {.serial = "ks 1 "});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    ASSERT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.out, "in GetPhysicalDriveInfo(), diskPath = " + folder +
                              "\n"
                              "in GetPhysicalDriveInfo(), deviceProtocol = USB\n"
                              "in GetPhysicalDriveInfo(), bsdName = disk2s1\n"
                              "in find_usb_info(), got usb pDeviceInfo->vid: 5dd\n"
                              "in find_usb_info(), got usb pDeviceInfo->pid: e003\n"
                              "got usb pDeviceInfo->serialNumber: KS_1, strlen = 5\n");
    EXPECT_EQ(lookup.err, "");
}

// Differs from the USB output after the bsdName line: no ids are printed, and the serial's line
// has its own wording.
TEST_F(MacLookupTest, PrintsEachStepOfASataLookupOnTheStandardOutput) {
    const std::string folder = plug(km::Shape::SataDisk, {.serial = "S1"});

    const Lookup lookup = physicalDriveInfo(folder.c_str());

    ASSERT_EQ(lookup.result, 0);
    EXPECT_EQ(lookup.out, "in GetPhysicalDriveInfo(), diskPath = " + folder +
                              "\n"
                              "in GetPhysicalDriveInfo(), deviceProtocol = SATA\n"
                              "in GetPhysicalDriveInfo(), bsdName = disk2s1\n"
                              "got hdd serial_number: S1, strlen = 2\n");
    EXPECT_EQ(lookup.err, "");
}

// Searches for the three lines as one block, so they must follow each other directly, while the
// lines before them are left open.
TEST_F(MacLookupTest, UsbDiskWithoutSerialPrintsItsIdsThenTheMissingSerial) {
    const std::string folder = plug(km::Shape::UsbStick, {.withoutSerial = true});
    const Lookup lookup = physicalDriveInfo(folder.c_str());
    EXPECT_NE(lookup.out.find("in find_usb_info(), got usb pDeviceInfo->vid: 781\n"
                              "in find_usb_info(), got usb pDeviceInfo->pid: 5581\n"
                              "in find_usb_info(), snRef == NULL\n"),
              std::string::npos)
        << lookup.out;
}

// A dongle is plugged, but the path lies in a host folder outside its volume. The error is the
// only line expected, so the lookup must fail before it prints its first step.
TEST_F(MacLookupTest, PathOnNoMachineVolumeFindsNoDisk) {
    plug(km::Shape::Kestro);
    kestro::test::TemporaryFolder elsewhere;

    const Lookup lookup = physicalDriveInfo(elsewhere.path().c_str());

    EXPECT_EQ(lookup.result, -1);
    EXPECT_EQ(lookup.out, "find disk error.\n");
    EXPECT_EQ(lookup.info.diskPathLen, 0u);
}

// GetPhysicalDriveInfo answers a null path with -1, while License_DeviceInfoGet has an error code
// of its own and a message on the standard output.
TEST_F(MacLookupTest, NullPathFailsAtEveryLevel) {
    const Lookup lookup = physicalDriveInfo(nullptr);
    EXPECT_EQ(lookup.result, -1);

    DeviceInfo info;
    // Filled with a pattern other than zero, so that a deviceType of 0 afterwards can only come
    // from the call.
    std::memset(&info, 0x5A, sizeof info);
    ::testing::internal::CaptureStdout();
    const int32_t result = License_DeviceInfoGet(nullptr, &info);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The code does not fit a positive int32_t, hence the cast: 0x80001001 compares as
    // -2147479551.
    EXPECT_EQ(result, static_cast<int32_t>(0x80001001u));
    EXPECT_NE(out.find("License_DeviceInfoGet failed \n"), std::string::npos);
    EXPECT_EQ(info.deviceType, 0) << "the record is cleared before the lookup";
}

TEST_F(MacLookupTest, IdentityExportFillsTheRecordForAPathOnTheDongle) {
    const std::string folder = plug(km::Shape::KestroEmeaVx20, {.serial = "ser9"});
    DeviceInfo info;
    std::memset(&info, 0x5A, sizeof info);

    ::testing::internal::CaptureStdout();
    // The path ends in "/.", yet diskPath must come back as the plain mount folder.
    const int32_t result = License_DeviceInfoGet((folder + "/.").c_str(), &info);
    ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(result, 0);
    EXPECT_EQ(info.deviceType, DEVICE_TYPE_USB_STORAGE);
    EXPECT_STREQ(info.pid, "e013");
    EXPECT_STREQ(info.serialNumber, "SER9");
    EXPECT_EQ(info.diskPath, folder);
}

// One reader that is called directly, with the exact text it prints. The two texts differ only in
// the number of blanks after "==".
struct NullObjectCase {
    const char* name;
    int32_t (*reader)(io_service_t, DeviceInfo*);
    const char* message;
};

void PrintTo(const NullObjectCase& c, std::ostream* os) {
    *os << c.name;
}

class NullMediaTest : public MacLookupTest, public ::testing::WithParamInterface<NullObjectCase> {};

// No device is plugged, as the null object goes straight to the reader. Its refusal belongs on the
// standard error, unlike the steps of a lookup, which go to the standard output.
TEST_P(NullMediaTest, ReaderRefusesANullObjectOnTheStandardError) {
    DeviceInfo info{};
    ::testing::internal::CaptureStderr();
    const int32_t result = GetParam().reader(IO_OBJECT_NULL, &info);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(result, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, NullMediaTest,
    ::testing::Values(NullObjectCase{"Usb", find_usb_info, "io_service_t == IO_OBJECT_NULL.\n"},
                      NullObjectCase{"Hdd", find_hdd_info, "io_service_t ==  IO_OBJECT_NULL.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lookups share nothing: parallel calls for different dongles each get their own device.
TEST_F(MacLookupTest, ParallelLookupsEachFindTheirOwnDevice) {
    const std::string first = plug(km::Shape::Kestro, {.serial = "FIRST"});
    const std::string second = plug(km::Shape::KestroLaVx20, {.serial = "SECOND"});
    constexpr int kRounds = 50;
    // One slot for each thread: no two threads write the same element and the vector is not
    // resized, so no lock is needed. The slots of other threads are read only after the joins.
    std::vector<std::string> failures(4);

    ::testing::internal::CaptureStdout();
    // The threads call GetPhysicalDriveInfo themselves, inside a single capture, because
    // GoogleTest allows only one capture of a stream at a time and physicalDriveInfo would start
    // one per call.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value since the loop changes it while threads run. The rest may be
        // taken by reference, as the joins come before those variables end. Threads 0 and 2 ask
        // for the first dongle, 1 and 3 for the second.
        threads.emplace_back([&, t] {
            const bool even = t % 2 == 0;
            for (int round = 0; round < kRounds && failures[t].empty(); ++round) {
                DeviceInfo info{};
                const int32_t result =
                    GetPhysicalDriveInfo(even ? first.c_str() : second.c_str(), &info);
                // Serial and product id are both checked, so a record mixed from two devices is
                // caught as well. A thread stops at its first failure and keeps that round's
                // message.
                if (result != 0 || std::string(info.serialNumber) != (even ? "FIRST" : "SECOND") ||
                    std::string(info.pid) != (even ? "e003" : "e014")) {
                    failures[t] = "round " + std::to_string(round) + ": " + info.serialNumber;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ::testing::internal::GetCapturedStdout();
    for (const std::string& failure : failures) {
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
