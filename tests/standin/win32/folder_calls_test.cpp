// Listing, renaming and removing by Windows path, as FindFirstFileA, MoveFileExA and
// RemoveDirectoryA treat them; and the C runtime's fopen of a Windows path.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"
#include "kestro_win32/c_runtime_files.h"

namespace fs = std::filesystem;
namespace km = kestro::machine;

namespace {

// Sets up two drives for each test: C:, whose "work" folder holds three small files and an empty
// folder, and E:, which starts without files of its own. Calls are made with Windows paths and
// checked on the host through `system_` and `volume_`, and `names` turns a find pattern into a
// list that can be compared as a whole.
class FolderCallsTest : public ::testing::Test {
  protected:
    FolderCallsTest() {
        const km::Machine& built =
            machine_.builder().add(km::Shape::Kestro, {.drive = "E:"}).save();
        volume_ = built.volumeFolder(built.volumes().front());
        system_ = built.driveFolder('C');
        fs::create_directories(system_ / "work" / "sub");
        std::ofstream(system_ / "work" / "b.txt") << "b";
        std::ofstream(system_ / "work" / "A.txt") << "a";
        std::ofstream(system_ / "work" / "c.bin") << "ccc";
    }

    // The names FindFirstFileA and FindNextFileA give for `pattern`, or the error of the first.
    static std::vector<std::string> names(const char* pattern, DWORD* error = nullptr) {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) {
            // Read at once, before another call can replace it. `error` is written only on this
            // path, so a caller that expects success has nothing to look at there.
            if (error != nullptr) {
                *error = GetLastError();
            }
            return found;
        }
        // FindFirstFileA has already filled `data` with the first match, so the name is taken
        // before asking for the next; a plain while loop would lose it.
        do {
            found.emplace_back(data.cFileName);
        } while (FindNextFileA(find, &data));
        // FindNextFileA returns false both at the end and on failure, and only this error means
        // that the list is complete. It is checked before FindClose, which could change it.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return found;
    }

    kestro::test::TemporaryMachine machine_;
    fs::path volume_;
    fs::path system_;
};

using Names = std::vector<std::string>;

TEST_F(FolderCallsTest, ListsDotsFirstThenNamesInCaseInsensitiveOrder) {
    EXPECT_EQ(names("C:\\work\\*"), (Names{".", "..", "A.txt", "b.txt", "c.bin", "sub"}));
    // "*.*" also matches names without a dot, such as "sub", so it must give the same list as "*".
    EXPECT_EQ(names("C:/work/*.*"), (Names{".", "..", "A.txt", "b.txt", "c.bin", "sub"}));
    // The pattern is in upper case and the files are not; matching ignores case.
    EXPECT_EQ(names("C:\\work\\*.TXT"), (Names{"A.txt", "b.txt"}));
    EXPECT_EQ(names("C:\\work\\?.bin"), (Names{"c.bin"}));
    // A drive's root has no "." and "..".
    std::ofstream(volume_ / "only.txt") << "x";
    EXPECT_EQ(names("E:\\*"), (Names{"only.txt"}));
}

TEST_F(FolderCallsTest, ReportsKindAndSizeOfEachEntry) {
    WIN32_FIND_DATAA data;
    // A pattern without wildcards finds the entry itself, which makes the call a way to read its
    // attributes.
    HANDLE find = FindFirstFileA("C:\\work\\c.bin", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    fs::create_directory_symlink(system_ / "work" / "sub", system_ / "work" / "linked");
    find = FindFirstFileA("C:\\work\\linked", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The mask leaves out unrelated attributes but demands both of these: the link is reported as
    // a folder and as a link, not as its target. The tag below is meaningful only with the reparse
    // attribute.
    EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_EQ(data.dwReserved0, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
    FindClose(find);
}

TEST_F(FolderCallsTest, FindFailsAsWindowsDoes) {
    DWORD error = 0;
    // Here the folder exists but nothing matches, hence ERROR_FILE_NOT_FOUND; with the folder
    // itself missing, the next call gives ERROR_PATH_NOT_FOUND.
    EXPECT_TRUE(names("C:\\work\\*.exe", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(names("C:\\missing\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    WIN32_FIND_DATAA data;
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

// Every ANSI call refuses a path of MAX_PATH characters or more, however deep the host allows.
TEST_F(FolderCallsTest, AnsiCallsRefuseOverLongPaths) {
    // One name of 130 characters fits common host file systems, while two of them pass the limit:
    // "C:\" is 3, so 3 + 130 + 1 + 130 = 264, against a MAX_PATH of 260.
    const std::string deep = std::string(130, 'd');
    fs::create_directories(system_ / deep / deep);
    const std::string folder = "C:\\" + deep + "\\" + deep;  // exists on the host
    ASSERT_GE(folder.size(), size_t{MAX_PATH});
    DWORD error = 0;
    EXPECT_TRUE(names((folder + "\\*").c_str(), &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(CreateDirectoryA((folder + "\\new").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    // The folder exists and is empty, so only the length of the path can be the reason for
    // refusing.
    EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(fs::exists(system_ / deep / deep / "new"));
    EXPECT_TRUE(fs::exists(system_ / deep / deep));
}

TEST_F(FolderCallsTest, MoveReplacesAFileOnlyWhenAsked) {
    // The refused move must leave both files in place, because the next call moves the same source
    // again.
    EXPECT_FALSE(MoveFileExA("C:\\work\\A.txt", "C:\\work\\b.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileExA("C:\\work\\A.txt", "C:\\work\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::exists(system_ / "work" / "A.txt"));
    std::ifstream moved(system_ / "work" / "b.txt");
    // The content shows which file survived: "a" came from A.txt, and the "b" that stood here is
    // gone.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "a");
    ASSERT_TRUE(MoveFileExA("C:\\work\\sub", "C:\\work\\renamed", 0));
    EXPECT_TRUE(fs::is_directory(system_ / "work" / "renamed"));
}

// POSIX rename replaces an empty folder and moves across folders of one host file system;
// Windows does neither.
TEST_F(FolderCallsTest, MoveNeverReplacesAFolderNorCrossesDrives) {
    // Left empty on purpose, since a POSIX rename would accept just such a folder as its target.
    fs::create_directory(system_ / "work" / "empty");
    EXPECT_FALSE(MoveFileExA("C:\\work\\sub", "C:\\work\\empty", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(MoveFileExA("C:\\work\\b.txt", "C:\\work\\empty", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // MOVEFILE_COPY_ALLOWED is not passed, so a move to another drive has to fail even if both
    // drives lie on one host file system.
    EXPECT_FALSE(MoveFileExA("C:\\work\\b.txt", "E:\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_FALSE(MoveFileExA("C:\\work\\none.txt", "C:\\work\\other.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(fs::is_directory(system_ / "work" / "sub"));
    EXPECT_TRUE(fs::exists(system_ / "work" / "b.txt"));
}

TEST_F(FolderCallsTest, RemoveDirectoryTakesOnlyEmptyFoldersAndFolderLinks) {
    std::ofstream(system_ / "work" / "sub" / "inner.txt") << "inner";
    fs::create_directory_symlink(system_ / "work" / "sub", system_ / "work" / "linked");
    EXPECT_FALSE(RemoveDirectoryA("C:\\work\\sub"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectoryA("C:\\work\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(RemoveDirectoryA("C:\\work\\none"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A folder link is a folder to Windows: DeleteFileA refuses it, RemoveDirectoryA removes
    // the link and never its target.
    EXPECT_FALSE(DeleteFileA("C:\\work\\linked"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(RemoveDirectoryA("C:\\work\\linked"));
    // Asks about the link itself; `exists` would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(system_ / "work" / "linked"));
    EXPECT_TRUE(fs::exists(system_ / "work" / "sub" / "inner.txt"));
    // Emptying the folder on the host removes the only obstacle, so the call that failed above now
    // succeeds, this time with forward slashes.
    fs::remove(system_ / "work" / "sub" / "inner.txt");
    EXPECT_TRUE(RemoveDirectoryA("C:/work/sub"));
    EXPECT_FALSE(fs::exists(system_ / "work" / "sub"));
}

TEST_F(FolderCallsTest, CRuntimeOpensMapDriveLetters) {
    FILE* file = fopen("E:\\written.txt", "wb");
    ASSERT_NE(file, nullptr);
    fputs("mapped", file);
    fclose(file);
    std::ifstream written(volume_ / "written.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "mapped");
    EXPECT_FALSE(fs::exists("E:"));
    // No volume answers to Q:, and a C runtime caller learns of it through a null result and
    // errno.
    EXPECT_EQ(fopen("Q:\\nothing.txt", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

// The C runtime's opens go the same way: "NUL" swallows the bytes, an invalid name opens nothing.
TEST_F(FolderCallsTest, CRuntimeOpensReachWhatWindowsReaches) {
    fs::create_directories(volume_ / "names");
    FILE* device = fopen("E:\\names\\NUL.txt", "wb");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(fwrite("data", 1, 4, device), 4u);
    // The 4 bytes may still sit in the stream's buffer after fwrite, so the result of fclose is
    // what shows that the device accepted them.
    EXPECT_EQ(fclose(device), 0);
    EXPECT_EQ(fopen("E:\\names\\a|b.txt", "wb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    FILE* file = fopen("E:\\names\\a.txt ", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fclose(file), 0);
    // A single entry proves three things at once: the device left no file, the invalid name left
    // none, and the last open made one, whose trailing space was dropped.
    EXPECT_EQ(std::distance(fs::directory_iterator(volume_ / "names"), {}), 1);
    EXPECT_TRUE(fs::exists(volume_ / "names" / "a.txt"));
}

}  // namespace
