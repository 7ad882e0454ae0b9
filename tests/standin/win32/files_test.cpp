// Plain files opened by Windows path, as CreateFileA and its companions treat them.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/description_replacer.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

// Gives each test its own simulated machine whose drive E: is backed by a host folder. The tests
// act through Win32 calls on "E:\..." paths and check the outcome through std::filesystem on
// `volume_`, or prepare files there, so the path mapping is tested against the real disk and not
// against itself.
class FilesTest : public ::testing::Test {
  protected:
    FilesTest() {
        const km::Machine& built =
            machine_.builder().add(km::Shape::Kestro, {.drive = "E:"}).save();
        // The volume just added must come first in `volumes()`. If the description ever gains a
        // volume ahead of it, `volume_` would point at the wrong folder and the host-side checks
        // would look in the wrong place.
        volume_ = built.volumeFolder(built.volumes().front());
    }

    void writeHostFile(const std::string& name, const std::string& content) {
        // Binary mode keeps the byte count equal to `content.size()`, which the size checks rely
        // on. The unnamed stream is destroyed at the end of the statement, so the content is
        // flushed and the file closed before a test opens it by its Windows path.
        std::ofstream(volume_ / name, std::ios::binary) << content;
    }

    kestro::test::TemporaryMachine machine_;
    std::filesystem::path volume_;
};

// One row of the disposition table: the state before the open, then the expected result.
struct DispositionCase {
    const char* name;
    DWORD disposition;
    bool exists;
    bool opens;
    // Checked for successful opens too: CREATE_ALWAYS and OPEN_ALWAYS report ERROR_ALREADY_EXISTS
    // along with a valid handle when the file was there.
    DWORD lastError;
    // Compared only when the open succeeds; rows that fail carry 0 as a filler. For a file that
    // existed, 4 means the content was kept and 0 that it was truncated.
    uintmax_t sizeAfter;  // of the file that held "old!" when it existed
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it a failure would print the row as raw bytes.
void PrintTo(const DispositionCase& c, std::ostream* os) {
    *os << c.name;
}

class DispositionTest : public FilesTest, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(DispositionTest, OpensCreatesOrTruncatesAsWindowsDoes) {
    if (GetParam().exists) {
        writeHostFile("a.ini", "old!");
    }
    // A value that no row expects. Rows with ERROR_SUCCESS pass only if CreateFileA itself resets
    // the last error; without this line a leftover 0 would satisfy them.
    SetLastError(12345);
    HANDLE file = CreateFileA("E:\\a.ini", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              GetParam().disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Read straight after the open, before any other call can change the thread's last error.
    EXPECT_EQ(GetLastError(), GetParam().lastError);
    // Stops the test when the outcome is not the expected one. A row that rightly fails to open
    // passes here with both sides false and then skips the block below.
    ASSERT_EQ(file != INVALID_HANDLE_VALUE, GetParam().opens);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        EXPECT_EQ(std::filesystem::file_size(volume_ / "a.ini"), GetParam().sizeAfter);
    }
}

// The "Existing" rows separate the dispositions: on the 4-byte "old!", CREATE_ALWAYS leaves 0
// bytes and OPEN_ALWAYS leaves 4, both with ERROR_ALREADY_EXISTS, while TRUNCATE_EXISTING leaves 0
// with ERROR_SUCCESS. The lambda turns each `name` into the test's suffix, so names must be unique
// and hold only characters that GoogleTest accepts, which rules out spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, DispositionTest,
    ::testing::Values(
        DispositionCase{"CreateNewMissing", CREATE_NEW, false, true, ERROR_SUCCESS, 0},
        DispositionCase{"CreateNewExisting", CREATE_NEW, true, false, ERROR_FILE_EXISTS, 0},
        DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, 0},
        DispositionCase{"CreateAlwaysExisting", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 0},
        DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND,
                        0},
        DispositionCase{"OpenExistingExisting", OPEN_EXISTING, true, true, ERROR_SUCCESS, 4},
        DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, 0},
        DispositionCase{"OpenAlwaysExisting", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 4},
        DispositionCase{"TruncateExistingMissing", TRUNCATE_EXISTING, false, false,
                        ERROR_FILE_NOT_FOUND, 0},
        DispositionCase{"TruncateExistingExisting", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS,
                        0}),
    [](const auto& info) { return info.param.name; });

struct BadPathCase {
    const char* name;
    const char* path;
    DWORD error;
};

void PrintTo(const BadPathCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the fixture's empty E: volume; no row needs a file, since each path fails before one would
// be read.
class BadPathTest : public FilesTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPathTest, FailsWithTheErrorWindowsGives) {
    EXPECT_EQ(CreateFileA(GetParam().path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), GetParam().error);
}

// The error tells where the path broke. A missing folder before the last part, or a drive with no
// volume, gives ERROR_PATH_NOT_FOUND, whereas a missing last part would give ERROR_FILE_NOT_FOUND.
// The root "E:\" exists but is a folder, which a plain open refuses with ERROR_ACCESS_DENIED.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadPathTest,
    ::testing::Values(BadPathCase{"MissingFolder", "E:\\no\\such.ini", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"DriveWithoutVolume", "X:\\a.ini", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"Folder", "E:\\", ERROR_ACCESS_DENIED}),
    [](const auto& info) { return info.param.name; });

// What a name reaches when a file is created under it. Windows drops the trailing dots and
// spaces of each part; a reserved device name, with any extension and in any folder, reaches the
// device: NUL the null device (the open succeeds, nothing is written to the disk), the others
// devices this machine does not have (no ports, no console). Before the last part a reserved
// name names a folder that cannot exist; <>"|?* and control characters are invalid in any part.
struct WindowsNameCase {
    const char* name;
    const char* path;
    DWORD error;        // after the create
    // Null covers two outcomes, told apart by `error`: with ERROR_SUCCESS the open reached the
    // null device, otherwise the open was refused.
    const char* wrote;  // the host file written, relative to the volume; null when none
};

void PrintTo(const WindowsNameCase& c, std::ostream* os) {
    *os << c.name;
}

// Compares the whole content of the volume before and after the create, so a file made under an
// unexpected name, such as one with its trailing dot kept, fails the test as well as a missing
// one.
class WindowsNameTest : public FilesTest, public ::testing::WithParamInterface<WindowsNameCase> {
  protected:
    std::vector<std::filesystem::path> filesOnTheVolume() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(volume_)) {
            // Includes folders as well as files. The relative form, such as "sub/a.txt", is what
            // `wrote` holds, so both can be compared directly.
            files.push_back(entry.path().lexically_relative(volume_));
        }
        // Directory iteration has no specified order, so both lists are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_P(WindowsNameTest, CreateReachesWhatWindowsReaches) {
    // Both folders are made before the first listing, so they appear on both sides of the
    // comparison. They have to exist because CREATE_ALWAYS creates a file but not the folders
    // above it.
    std::filesystem::create_directories(volume_ / "sub");
    std::filesystem::create_directories(volume_ / "folder");
    std::vector<std::filesystem::path> expected = filesOnTheVolume();
    // The expected listing is the earlier one plus at most one file. For "E:\folder.\b.txt" it
    // grows from {folder, sub} to {folder, folder/b.txt, sub}; for a device or a refused name it
    // stays the same.
    if (GetParam().wrote != nullptr) {
        expected.emplace_back(GetParam().wrote);
        std::sort(expected.begin(), expected.end());
    }

    HANDLE file = CreateFileA(GetParam().path, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    // Also true for the null device, where WriteFile must report all 4 bytes although nothing
    // reaches the volume.
    const bool writes = GetParam().error == ERROR_SUCCESS;

    EXPECT_EQ(error, GetParam().error);
    ASSERT_EQ(file != INVALID_HANDLE_VALUE, writes);
    if (writes) {
        DWORD count = 0;
        EXPECT_TRUE(WriteFile(file, "data", 4, &count, nullptr));
        EXPECT_EQ(count, 4u);
        // Closed before the volume is listed and the file read back, so the host sees the finished
        // result.
        CloseHandle(file);
    }
    EXPECT_EQ(filesOnTheVolume(), expected);
    if (GetParam().wrote != nullptr) {
        std::ifstream written(volume_ / GetParam().wrote);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "data");
    }
}

// Device names match in any case ("nul.txt", "Con.log") and only as a whole: COM1 is a port, COM10
// an ordinary file. Position matters too: "E:\aux" gives ERROR_FILE_NOT_FOUND, but "E:\AUX\a.txt"
// gives ERROR_PATH_NOT_FOUND, because the device stands where a folder should. When adding rows
// with \x escapes, remember that an escape swallows all hex digits after it, so a following letter
// from a to f needs a split literal.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNameTest,
    ::testing::Values(
        WindowsNameCase{"PlainName", "E:\\sub\\a.txt", ERROR_SUCCESS, "sub/a.txt"},
        WindowsNameCase{"TrailingDot", "E:\\sub\\a.txt.", ERROR_SUCCESS, "sub/a.txt"},
        WindowsNameCase{"TrailingDotsAndSpaces", "E:\\sub\\a.txt . .", ERROR_SUCCESS, "sub/a.txt"},
        WindowsNameCase{"FolderWithTrailingDot", "E:\\folder.\\b.txt", ERROR_SUCCESS,
                        "folder/b.txt"},
        WindowsNameCase{"PortNumberTenIsAName", "E:\\sub\\COM10", ERROR_SUCCESS, "sub/COM10"},
        WindowsNameCase{"NullDevice", "E:\\NUL", ERROR_SUCCESS, nullptr},
        WindowsNameCase{"NullDeviceWithExtensionInAFolder", "E:\\sub\\nul.txt", ERROR_SUCCESS,
                        nullptr},
        WindowsNameCase{"NullDeviceSpaceBeforeExtension", "E:\\sub\\NUL .txt", ERROR_SUCCESS,
                        nullptr},
        WindowsNameCase{"NullDeviceTrailingDot", "E:\\sub\\NUL.", ERROR_SUCCESS, nullptr},
        WindowsNameCase{"SerialPort", "E:\\sub\\COM1", ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"PrinterPortWithExtension", "E:\\lpt9.dll", ERROR_FILE_NOT_FOUND, nullptr},
        // The superscript digits one to three number ports too (UTF-8, the host's code page).
        WindowsNameCase{"SerialPortSuperscriptOne", "E:\\sub\\COM\xC2\xB9", ERROR_FILE_NOT_FOUND,
                        nullptr},
        WindowsNameCase{"PrinterPortSuperscriptTwoWithExtension", "E:\\LPT\xC2\xB2.txt",
                        ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"PrinterPortSuperscriptThreeInLowerCase", "E:\\sub\\lpt\xC2\xB3.log",
                        ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"PortSuperscriptFourIsAName", "E:\\sub\\COM\xE2\x81\xB4", ERROR_SUCCESS,
                        "sub/COM\xE2\x81\xB4"},
        WindowsNameCase{"PortNumberOneThenSuperscriptIsAName", "E:\\sub\\COM1\xC2\xB9",
                        ERROR_SUCCESS, "sub/COM1\xC2\xB9"},
        WindowsNameCase{"Console", "E:\\sub\\Con.log", ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"ConsoleInput", "E:\\CONIN$", ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"AuxiliaryDevice", "E:\\aux", ERROR_FILE_NOT_FOUND, nullptr},
        WindowsNameCase{"DeviceAsFolder", "E:\\AUX\\a.txt", ERROR_PATH_NOT_FOUND, nullptr},
        WindowsNameCase{"LessThan", "E:\\sub\\a<b.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"GreaterThan", "E:\\sub\\a>b.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"Quote", "E:\\sub\\a\"b.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"Bar", "E:\\sub\\a|b.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"QuestionMark", "E:\\sub\\a?.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"Star", "E:\\sub\\*.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"ControlCharacter", "E:\\sub\\a\tb.txt", ERROR_INVALID_NAME, nullptr},
        WindowsNameCase{"InvalidFolderName", "E:\\su?b\\a.txt", ERROR_INVALID_NAME, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(FilesTest, WritesReadsSeeksAndSizes) {
    // The path uses a forward slash, which must work like the backslash in the other tests.
    HANDLE file = CreateFileA("E:/data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &count, nullptr));
    EXPECT_EQ(count, 10u);

    // Starts at 1 so that the check below proves GetFileSize stored the high half and did not
    // leave it alone.
    DWORD high = 1;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    // The new position comes back: 10 bytes less 4 is 6, so the next read starts at the digit 6.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    // Zero-filled and larger than the data, so the 4 bytes read are followed by a terminator and
    // can be compared as a string.
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 4u);  // fewer at the end of the file, still a success
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read still succeeds; only the count of 0 tells the caller that
    // nothing is left.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    CloseHandle(file);
    // The old handle value must be recognised as closed. Nothing is opened in between, so the
    // value cannot have been given to another file.
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilesTest, AccessRightsLimitReadsAndWrites) {
    writeHostFile("a.ini", "old!");
    HANDLE reader = CreateFileA("E:\\a.ini", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Must come before the second open. The reader shares only reading, so on Windows a writer
    // would meet a sharing violation while it is open.
    CloseHandle(reader);

    HANDLE writer = CreateFileA("E:\\a.ini", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    // GENERIC_WRITE does not imply the right to read.
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writer);
}

// Writes to a write-protected volume are refused however often the description is replaced
// while the volume is looked up.
TEST_F(FilesTest, WriteProtectionHoldsWhileTheDescriptionIsReplaced) {
    writeHostFile("a.ini", "old!");
    machine_.builder().volumeState("E:", true).save();
    // Has to be a named object that outlives the loop; an unnamed temporary would be destroyed
    // before the first attempt.
    const kestro::test::DescriptionReplacer replacer(machine_.builder());
    // Whether a lookup meets a replacement is a matter of timing, so one attempt proves little.
    // Opening and deleting are both tried each time, and both must report the write protection.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        EXPECT_EQ(CreateFileA("E:\\a.ini", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT));
        EXPECT_FALSE(DeleteFileA("E:\\a.ini"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT));
    }
    EXPECT_TRUE(std::filesystem::exists(volume_ / "a.ini"));
}

TEST_F(FilesTest, RelativePathIsResolvedInTheCurrentFolder) {
    writeHostFile("here.txt", "x");
    // The current folder belongs to the whole process, so only the open happens while it is
    // changed. It is restored before the ASSERT, which leaves the test on failure and would
    // otherwise strand later tests in this volume's folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(volume_);
    HANDLE file = CreateFileA("here.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    std::filesystem::current_path(previous);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 1u);
    CloseHandle(file);
}

}  // namespace
