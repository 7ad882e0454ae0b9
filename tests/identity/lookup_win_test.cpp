/*
 * Checks License_DeviceInfoGet and GetPhysicalDriveInfo against a simulated machine. A test plugs
 * devices through the builder of a TemporaryMachine, saves, then looks up a path and compares the
 * DeviceInfo record, the printed text or the count of open handles. Two parameterized suites cover
 * lookups that succeed and lookups that fail, sharing Record for the expected ids; single tests
 * cover equal devices, bare letters, a long serial, the null path and a direct call of
 * GetPhysicalDriveInfo. Plugging and saving come before the lookup, and the machine stays in scope
 * until the checks are done.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"
#include "kestro_win32/handle_count.h"
#include "vornik/device_info.h"

namespace km = kestro::machine;

namespace {

struct Record {
    // The cases expect 1 for the Kestro and USB stick shapes, 2 for the SATA disk and 0 where no
    // device was found.
    int32_t deviceType;
    std::string vid;
    std::string pid;
    // The serial as the lookup returns it, not as it was plugged. The failure test does not
    // compare it and checks the raw bytes instead.
    std::string serial;
};

// Stricter than comparing with an empty string: the bytes {0, 'A'} read as "" but fail here. A
// size of 0 gives true.
bool isAllZero(const void* bytes, size_t size) {
    const auto* begin = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        if (begin[i] != 0) {
            return false;
        }
    }
    return true;
}

// One device on drive E:, looked up through a path on it.
struct FoundCase {
    // Also becomes the suffix of the test name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    km::Shape shape;
    // The test overwrites the drive with "E:", so a drive set in a case has no effect.
    km::PlugOptions options;
    Record expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FoundCase. Without it a failure message would show the raw bytes of the case.
void PrintTo(const FoundCase& c, std::ostream* os) {
    *os << c.name;
}

class FoundDeviceTest : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundDeviceTest, FillsTheRecordOfTheDeviceThatHoldsThePath) {
    kestro::test::TemporaryMachine machine;
    km::PlugOptions options = GetParam().options;
    options.drive = "E:";
    machine.builder().add(GetParam().shape, options).save();
    // Taken after save(), so that handles used while building the machine are not blamed on the
    // lookup.
    const size_t handlesBefore = kestro::win32::openHandleCount();

    DeviceInfo info;
    std::memset(&info, 0x5A, sizeof info);  // the export clears the record itself
    // Ends the test on failure: a record still full of 0x5A has no terminators, and the string
    // comparisons below could run past their fields.
    ASSERT_EQ(License_DeviceInfoGet("E:\\Setup\\tarpex.exe", &info), 0);

    const Record& expected = GetParam().expected;
    EXPECT_EQ(info.deviceType, expected.deviceType);
    EXPECT_STREQ(info.vid, expected.vid.c_str());
    EXPECT_STREQ(info.pid, expected.pid.c_str());
    EXPECT_STREQ(info.serialNumber, expected.serial.c_str());
    // The length leaves out the terminator and counts the cleaned text: "ab 12  x " is plugged
    // with 9 characters and comes back as "AB_12__X" with 8.
    EXPECT_EQ(info.serialNumberLen, expected.serial.size());
    EXPECT_STREQ(info.diskPath, "E:");
    EXPECT_EQ(info.diskPathLen, 2u);
    // A handle that the lookup opened and did not close would raise the count above the baseline.
    EXPECT_EQ(kestro::win32::openHandleCount(), handlesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FoundDeviceTest,
    ::testing::Values(
        FoundCase{
            "PlainKestro", km::Shape::Kestro, {.serial = "KS0001"}, {1, "05DD", "E003", "KS0001"}},
        FoundCase{"FirstGenerationWifi",
                  km::Shape::KestroWwVx10,
                  {.serial = "WW10"},
                  {1, "05DD", "E005", "WW10"}},
        // The disk is a function of the composite device: found through its grandparent.
        FoundCase{"SecondGenerationComposite",
                  km::Shape::KestroEmeaVx20,
                  {.serial = "EMEA20"},
                  {1, "05DD", "E013", "EMEA20"}},
        FoundCase{"StickBehindTwoHubs",
                  km::Shape::UsbStick,
                  {.serial = "4C530001", .behindHubs = 2},
                  {1, "0781", "5581", "4C530001"}},
        FoundCase{"SerialIsUpperCased",
                  km::Shape::Kestro,
                  {.serial = "ks00ab"},
                  {1, "05DD", "E003", "KS00AB"}},
        FoundCase{"BlanksBecomeUnderscoresAndTrailingOnesAreCut",
                  km::Shape::Kestro,
                  {.serial = "ab 12  x "},
                  {1, "05DD", "E003", "AB_12__X"}},
        FoundCase{
            "LeadingBlankIsKept", km::Shape::Kestro, {.serial = " k1"}, {1, "05DD", "E003", " K1"}},
        // The string request in the device's first language fails; language 0 answers.
        FoundCase{"FirstLanguageFails",
                  km::Shape::Kestro,
                  {.serial = "LANG0", .firstLanguageFails = true},
                  {1, "05DD", "E003", "LANG0"}},
        // The serial of another disk is the tail of its instance id, upper-cased, untouched
        // otherwise.
        FoundCase{"SataDisk", km::Shape::SataDisk, {.serial = "wd-x1"}, {2, "", "", "WD-X1"}}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

// A failed lookup, with what stays in the record and what was printed.
struct FailedCase {
    const char* name;
    const char* path;
    // When false, the disk on D: is the one device of the machine.
    bool plugDeviceWithoutSerial;
    // What was found before the failure: a device without a serial still leaves its type and ids,
    // the other cases leave zero and empty strings.
    Record expected;
    // Filled from the path even if the drive has no volume: "X:\data" leaves "X:", while a path
    // without a drive leaves "".
    const char* diskPath;
    // Compared as a whole, so the blank before the last line end counts too.
    const char* printed;
};

void PrintTo(const FailedCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedLookupTest : public ::testing::TestWithParam<FailedCase> {};

TEST_P(FailedLookupTest, ReportsTheFailureAndKeepsOnlyWhatWasFound) {
    kestro::test::TemporaryMachine machine;
    // Present in each case, so that "D\file.txt" has a real drive to be mistaken for: taking its
    // first character as a letter would find this disk instead of failing.
    machine.builder().add(km::Shape::SataDisk, {.drive = "D:", .serial = "INTERNAL"});
    if (GetParam().plugDeviceWithoutSerial) {
        machine.builder().add(km::Shape::Kestro, {.drive = "E:", .withoutSerial = true});
    }
    machine.builder().save();
    const size_t handlesBefore = kestro::win32::openHandleCount();

    // Not initialized here, so the zeros and empty strings expected below have to come from the
    // export clearing the record.
    DeviceInfo info;
    // The capture ends before the first check; otherwise the message of a failing check would land
    // in the captured text.
    testing::internal::CaptureStdout();
    const int32_t result = License_DeviceInfoGet(GetParam().path, &info);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, VORNIK_LOOKUP_FAILED);
    EXPECT_EQ(printed, GetParam().printed);
    const Record& expected = GetParam().expected;
    EXPECT_EQ(info.deviceType, expected.deviceType);
    EXPECT_STREQ(info.vid, expected.vid.c_str());
    EXPECT_STREQ(info.pid, expected.pid.c_str());
    // Looks at the whole field, so a partly written serial behind a leading zero byte is noticed
    // as well.
    EXPECT_TRUE(isAllZero(info.serialNumber, sizeof info.serialNumber));
    EXPECT_EQ(info.serialNumberLen, 0u);
    EXPECT_STREQ(info.diskPath, GetParam().diskPath);
    EXPECT_EQ(info.diskPathLen, std::strlen(GetParam().diskPath));
    EXPECT_EQ(kestro::win32::openHandleCount(), handlesBefore);
}

// The printed code tells two failures apart: 2 when the path names a letter without a volume, 123
// when it names no drive at all. The device without a serial gets further and fails at its string
// descriptors.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedLookupTest,
    ::testing::Values(
        // No serial string descriptor: the device has no strings at all, so even the language
        // table is refused (ERROR_GEN_FAILURE).
        FailedCase{"DeviceWithoutSerial",
                   "E:\\",
                   true,
                   {1, "05DD", "E003", ""},
                   "E:",
                   " *** ERROR *** String Descriptor 0 not returned, ErrorCode = 31\n"
                   "License_DeviceInfoGet failed \n"},
        FailedCase{"NoVolumeOnTheLetter",
                   "X:\\data",
                   false,
                   {0, "", "", ""},
                   "X:",
                   "device failed : 2\nLicense_DeviceInfoGet failed \n"},
        // Paths without a drive letter name no volume; their first character is no drive.
        FailedCase{"RelativePath",
                   "Dongle\\file.txt",
                   false,
                   {0, "", "", ""},
                   "",
                   "device failed : 123\nLicense_DeviceInfoGet failed \n"},
        FailedCase{"RelativePathStartingWithADriveLetterCharacter",
                   "D\\file.txt",
                   false,
                   {0, "", "", ""},
                   "",
                   "device failed : 123\nLicense_DeviceInfoGet failed \n"},
        FailedCase{"EmptyPath",
                   "",
                   false,
                   {0, "", "", ""},
                   "",
                   "device failed : 123\nLicense_DeviceInfoGet failed \n"},
        // The update tool's scan passes each letter alone.
        FailedCase{"BareLetterWithoutVolume",
                   "X",
                   false,
                   {0, "", "", ""},
                   "X:",
                   "device failed : 2\nLicense_DeviceInfoGet failed \n"},
        FailedCase{"UncPath",
                   "\\\\server\\share\\file",
                   false,
                   {0, "", "", ""},
                   "",
                   "device failed : 123\nLicense_DeviceInfoGet failed \n"}),
    [](const ::testing::TestParamInfo<FailedCase>& info) { return info.param.name; });

// E: and F: hold devices of one shape, G: and H: of another, so vendor and product ids cannot tell
// the devices of a pair apart. A lookup that stopped at the first matching ids would return
// "FIRST1" for F: too.
TEST(LookupTest, EqualIdsGiveEachVolumeTheSerialOfItsOwnDevice) {
    kestro::test::TemporaryMachine machine;
    machine.builder()
        .add(km::Shape::KestroEmeaVx20, {.drive = "E:", .serial = "FIRST1"})
        .add(km::Shape::KestroEmeaVx20, {.drive = "F:", .serial = "SECOND2"})
        .add(km::Shape::Kestro, {.drive = "G:", .serial = "THIRD3"})
        .add(km::Shape::Kestro, {.drive = "H:", .serial = "FOURTH4"})
        .save();

    // std::pair deduces const char* for both members, which gives the elements one common type
    // although the literals differ in length.
    for (auto [path, serial] : {std::pair{"E:\\", "FIRST1"}, std::pair{"F:\\", "SECOND2"},
                                std::pair{"G:\\", "THIRD3"}, std::pair{"H:\\", "FOURTH4"}}) {
        DeviceInfo info;
        ASSERT_EQ(License_DeviceInfoGet(path, &info), 0) << path;
        EXPECT_STREQ(info.serialNumber, serial) << path;
    }
}

// The update tool scans the drives by passing each letter alone ("E"), never a colon.
TEST(LookupTest, BareDriveLetterNamesTheDrive) {
    kestro::test::TemporaryMachine machine;
    machine.builder()
        .add(km::Shape::SataDisk, {.drive = "D:", .serial = "INTERNAL"})
        .add(km::Shape::Kestro, {.drive = "E:", .serial = "KS0001"})
        .add(km::Shape::UsbStick, {.drive = "F:", .serial = "STICK1"})
        .save();

    // One record serves all three lookups, so each has to replace what the one before left: after
    // "F", asking for "D" must turn type 1 into 2.
    DeviceInfo info;
    ASSERT_EQ(License_DeviceInfoGet("E", &info), 0);
    EXPECT_EQ(info.deviceType, 1);
    EXPECT_STREQ(info.vid, "05DD");
    EXPECT_STREQ(info.pid, "E003");
    EXPECT_STREQ(info.serialNumber, "KS0001");
    EXPECT_STREQ(info.diskPath, "E:");
    EXPECT_EQ(info.diskPathLen, 2u);

    ASSERT_EQ(License_DeviceInfoGet("F", &info), 0);
    EXPECT_EQ(info.deviceType, 1);
    EXPECT_STREQ(info.serialNumber, "STICK1");
    ASSERT_EQ(License_DeviceInfoGet("D", &info), 0);
    EXPECT_EQ(info.deviceType, 2);
    EXPECT_STREQ(info.diskPath, "D:");
}

TEST(LookupTest, SerialLongerThanOneDescriptorIsCutAndStaysTerminated) {
    kestro::test::TemporaryMachine machine;
    // Not usable inside an instance id (the dash), so the ids stay within their 200 characters.
    const std::string serial = "LONG-" + std::string(295, 'S');
    // The serial has 300 characters, already upper case and without blanks, so the cleanup changes
    // nothing and the result can be compared with a plain prefix.
    machine.builder().add(km::Shape::Kestro, {.drive = "E:", .serial = serial}).save();

    DeviceInfo info;
    ASSERT_EQ(License_DeviceInfoGet("E:\\", &info), 0);

    // A string descriptor holds at most 255 bytes: its length and type bytes and the text.
    const size_t units = (255 - 2) / sizeof(wchar_t);
    // Building the string stops at the first zero byte, so a missing terminator would show as
    // extra text. With a two-byte wchar_t the limit is 253 / 2 = 126 characters: "LONG-" and 121
    // times 'S'.
    EXPECT_EQ(std::string(info.serialNumber), serial.substr(0, units));
    EXPECT_EQ(info.serialNumberLen, units);
}

TEST(LookupTest, NullPathIsTheCurrentFolder) {
    kestro::test::TemporaryMachine machine;
    // The one plugged device supplies the first volume, whose host folder becomes the current
    // folder below.
    const km::Machine& built =
        machine.builder().add(km::Shape::Kestro, {.drive = "E:", .serial = "HERE1"}).save();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(built.volumeFolder(built.volumes().front()));

    DeviceInfo info;
    const int32_t result = License_DeviceInfoGet(nullptr, &info);
    // The current folder belongs to the whole process. It is restored before the ASSERT, which
    // could return early and leave later tests inside this machine's folder.
    std::filesystem::current_path(previous);

    ASSERT_EQ(result, 0);
    EXPECT_STREQ(info.serialNumber, "HERE1");
    EXPECT_STREQ(info.diskPath, "E:");
}

// Called directly, the function prints its own "device failed" line without the
// "License_DeviceInfoGet failed" line that the failure suite expects after it.
TEST(LookupTest, GetPhysicalDriveInfoReportsMinusOneAndDoesNotClearTheRecord) {
    kestro::test::TemporaryMachine machine;
    DeviceInfo info;
    std::memset(&info, 0, sizeof info);
    // A marker that must survive the call, whereas a failed License_DeviceInfoGet leaves 0 here.
    // The drive is still written to diskPath.
    info.serialNumberLen = 7;

    testing::internal::CaptureStdout();
    EXPECT_EQ(GetPhysicalDriveInfo("Q:\\", &info), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "device failed : 2\n");
    EXPECT_EQ(info.serialNumberLen, 7u);
    EXPECT_STREQ(info.diskPath, "Q:");
}

}  // namespace
