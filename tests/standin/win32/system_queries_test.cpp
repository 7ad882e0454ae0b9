// Environment, module file name, language, version resources and file times of the stand-in.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "kestro_test/temporary_machine.h"
#include "kestro_test/win32_files.h"

namespace {

namespace fs = std::filesystem;

class SystemQueriesTest : public testing::Test {
  protected:
    kestro::test::TemporaryMachine machine_;
};

TEST_F(SystemQueriesTest, PublicAndTempAreTheMachineFolders) {
    char buffer[MAX_PATH];
    // On success the count leaves out the NUL: the path has 15 characters. When the buffer is too
    // small the result includes it, hence 16 further down.
    ASSERT_EQ(GetEnvironmentVariableA("PUBLIC", buffer, sizeof buffer), 15u);
    EXPECT_STREQ(buffer, "C:\\Users\\Public");
    wchar_t wide[MAX_PATH];
    // The wide call takes its size in characters, so sizeof would claim more room than the array
    // has.
    ASSERT_GT(GetEnvironmentVariableW(L"TEMP", wide, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(wide), L"C:\\Users\\kestro\\AppData\\Local\\Temp");
    EXPECT_EQ(GetEnvironmentVariableA("PUBLIC", buffer, 4), 16u);  // too small: size needed
    // Zero alone could also stand for an empty value; the last error settles that the variable
    // does not exist.
    EXPECT_EQ(GetEnvironmentVariableA("KESTRO_NO_SUCH_VARIABLE", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST_F(SystemQueriesTest, UiLanguageComesFromTheMachine) {
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
    // The changed machine must be seen by the very next query in the same process. 0x0804 is
    // sublanguage 2 shifted left by 10, combined with primary language 4.
    machine_.builder().uiLanguage(0x0804).save();
    EXPECT_EQ(GetUserDefaultUILanguage(), MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
}

TEST_F(SystemQueriesTest, SystemDefaultLanguageComesFromTheMachine) {
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
    machine_.builder().systemLanguage(0x0407).save();
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0407);
}

TEST_F(SystemQueriesTest, ModuleOutsideTheMachineHasNoDrive) {
    wchar_t name[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    // The test program lies outside the machine folder, so its name starts with a backslash
    // instead of a drive letter.
    EXPECT_EQ(name[0], L'\\');
    wchar_t small[4];
    // A name that does not fit is cut to three characters and a NUL, and the call returns the
    // buffer's size, 4.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[3], L'\0');
}

TEST_F(SystemQueriesTest, CurrentFolderFollowsWindowsPaths) {
    fs::create_directories(machine_.root() / "C" / "Tools");
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const fs::path before = fs::current_path();
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Tools"));
    EXPECT_EQ(fs::current_path(), machine_.root() / "C" / "Tools");
    EXPECT_FALSE(SetCurrentDirectoryW(L"C:\\Missing"));
    fs::current_path(before);
}

TEST_F(SystemQueriesTest, VersionResourceOfAStandInExecutable) {
    kestro::test::writeStandInExecutable(machine_.root() / "C" / "tool.exe", "1.2.10.0");
    // Starts at a value other than zero to show that the call itself writes the zero.
    DWORD handle = 7;
    const DWORD size = GetFileVersionInfoSizeW(L"C:\\tool.exe", &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(L"C:\\tool.exe", 0, size, block.data()));

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<LPVOID*>(&translation), &length));
    // This length is in bytes, two WORDs for language and code page. For the string below it is in
    // characters with the NUL: 8 + 1 = 9.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04b0);
    wchar_t* value = nullptr;
    // The table name is the translation pair in hex, 0409 and 04B0. value points into block, so
    // block must stay alive while it is read.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<LPVOID*>(&value), &length));
    EXPECT_EQ(std::wstring(value), L"1.2.10.0");
    EXPECT_EQ(length, 9u);
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\04070000\\FileVersion",
                                reinterpret_cast<LPVOID*>(&value), &length));
    // A block one byte short is refused rather than filled in part.
    EXPECT_FALSE(GetFileVersionInfoW(L"C:\\tool.exe", 0, size - 1, block.data()));
}

TEST_F(SystemQueriesTest, FileWithoutVersionResource) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // query.
    std::ofstream(machine_.root() / "C" / "plain.exe") << "no marker here";
    std::ofstream(machine_.root() / "C" / "bad.exe")
        << "KESTRO-VERSIONINFO FileVersion=1 Translation=409:4b0\n";
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeW(L"C:\\plain.exe", &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // The text of bad.exe begins with a marker, yet it too must count as having no version
    // resource.
    EXPECT_EQ(GetFileVersionInfoSizeW(L"C:\\bad.exe", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeW(L"C:\\missing.exe", &handle), 0u);
}

TEST_F(SystemQueriesTest, DosDateBecomesTheLastWriteTime) {
    // 2021-03-04 05:06:08 in DOS form.
    const WORD date = static_cast<WORD>(((2021 - 1980) << 9) | (3 << 5) | 4);
    // DOS times keep seconds in steps of two, so 8 is stored as 4 and an odd second could not be
    // expressed.
    const WORD time = static_cast<WORD>((5 << 11) | (6 << 5) | (8 / 2));
    FILETIME fileTime;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &fileTime));
    const uint64_t intervals =
        (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // A FILETIME counts units of 100 ns from 1601. Dividing by ten million gives seconds, and the
    // subtraction moves the start to 1970.
    EXPECT_EQ(intervals / 10'000'000 - 11'644'473'600ull, 1614834368ull);  // as UTC seconds
    // 30 February 2021 must be refused, and so must hour 24 on the next line.
    EXPECT_FALSE(DosDateTimeToFileTime(static_cast<WORD>((41 << 9) | (2 << 5) | 30), 0, &fileTime));
    EXPECT_FALSE(DosDateTimeToFileTime(date, static_cast<WORD>(24 << 11), &fileTime));

    std::ofstream(machine_.root() / "C" / "dated.txt") << "x";
    HANDLE file = CreateFileA("C:\\dated.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Converted again because the two refused calls were handed the same fileTime.
    DosDateTimeToFileTime(date, time, &fileTime);
    // The null in the middle leaves the last access time alone; creation and last write time are
    // set.
    ASSERT_TRUE(SetFileTime(file, &fileTime, nullptr, &fileTime));
    CloseHandle(file);
    struct stat status {};
    ASSERT_EQ(::stat((machine_.root() / "C" / "dated.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 1614834368);
}

}  // namespace
