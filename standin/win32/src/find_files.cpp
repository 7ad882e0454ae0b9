/*
 * Answers the Win32 ANSI file search calls from the host file system. FindFirstFileA splits the
 * translated path into a folder and a pattern, reads and sorts the folder's names, keeps the
 * matching ones and stores the finished entries in an object behind a handle. FindNextFileA only
 * steps through that stored list, so files created or deleted later do not change a running
 * search. FindClose takes the object out of the shared handle table.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "ansi_file_names.h"
#include "handle_table.h"
#include "kestro/machine/current_machine.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

// FILETIME counts 100 ns intervals since 1601-01-01 UTC; the host's times count from 1970.
constexpr int64_t kIntervalsFrom1601To1970 = 116444736000000000;

// The entries of one listing, taken when it starts.
class FindObject : public KernelObject {
  public:
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : entries_(std::move(entries)) {}

    // The next entry, or false after the last.
    bool next(WIN32_FIND_DATAA* data) {
        // The position moves only on success, so further calls after the end keep returning false
        // and leave the caller's data untouched.
        if (position_ >= entries_.size()) {
            return false;
        }
        *data = entries_[position_++];
        return true;
    }

  private:
    std::vector<WIN32_FIND_DATAA> entries_;
    size_t position_ = 0;
};

char folded(char c) {
    // tolower takes only unsigned char values and EOF, while a plain char can be negative for
    // bytes from 0x80 up, hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-insensitive match of a name with a pattern of *, ? and plain characters; "*.*" matches
// every name, as on Windows.
bool matches(std::string_view pattern, std::string_view name) {
    // This test also meets the rest of a longer pattern during recursion: "a*.*" matches "abc",
    // because after the a the remaining "*.*" accepts "bc".
    if (pattern == "*.*") {
        return true;
    }
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        // Lets the star swallow 0, 1, 2 and more characters until the rest fits. For "*.txt" and
        // "a.txt", skipping 0 fails on '.' against 'a', and skipping 1 leaves ".txt", which
        // matches. The <= permits an empty rest, so "ab*" matches "ab".
        for (size_t skipped = 0; skipped <= name.size(); ++skipped) {
            if (matches(pattern.substr(1), name.substr(skipped))) {
                return true;
            }
        }
        return false;
    }
    // The emptiness test must come first, since name[0] is read right after it; it also makes ?
    // stand for exactly one character.
    return !name.empty() && (pattern[0] == '?' || folded(pattern[0]) == folded(name[0])) &&
           matches(pattern.substr(1), name.substr(1));
}

bool lessFolded(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return folded(x) < folded(y); });
}

FILETIME fileTimeOf(const timespec& time) {
    // The seconds are widened to 64 bits before the multiplication. One second and 500 ns after
    // 1970 gives 116444736000000000 + 10000000 + 5 = 116444736010000005.
    const int64_t intervals =
        kIntervalsFrom1601To1970 + int64_t{time.tv_sec} * 10000000 + time.tv_nsec / 100;
    const auto value = static_cast<uint64_t>(intervals);
    return FILETIME{static_cast<DWORD>(value & 0xffffffffu), static_cast<DWORD>(value >> 32)};
}

// The entry `name` for the host file `hostPath`; false when it vanished meanwhile.
bool describe(const fs::path& hostPath, const std::string& name, WIN32_FIND_DATAA* data) {
    const std::optional<DWORD> attributes = fileAttributesOf(hostPath);
    struct stat status {};  // a link's own times and size, as a reparse point reports them
    if (!attributes || ::lstat(hostPath.c_str(), &status) != 0) {
        return false;
    }
    *data = WIN32_FIND_DATAA{};
    data->dwFileAttributes = *attributes;
    data->ftCreationTime = fileTimeOf(status.st_ctim);
    data->ftLastAccessTime = fileTimeOf(status.st_atim);
    data->ftLastWriteTime = fileTimeOf(status.st_mtim);
    if (!(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Splits the size into two 32-bit halves: 5 GiB is 0x140000000, so the high part is 1 and
        // the low part 0x40000000. Directories keep the zeros set above.
        const auto size = static_cast<uint64_t>(status.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size & 0xffffffffu);
    }
    if (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        data->dwReserved0 = IO_REPARSE_TAG_SYMLINK;
    }
    // At most MAX_PATH - 1 bytes are copied into the zeroed structure, so even a shortened name
    // stays NUL-terminated.
    std::memcpy(data->cFileName, name.c_str(), std::min(name.size(), size_t{MAX_PATH - 1}));
    return true;
}

bool isDriveRoot(const fs::path& folder) {
    const auto machine = machine::currentMachine();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const fs::path root = machine->driveFolder(letter);
        std::error_code ignored;
        // equivalent compares the files themselves, not the path text, so another spelling of the
        // root still counts. With an error code it returns false on failure instead of throwing.
        if (!root.empty() && fs::equivalent(root, folder, ignored)) {
            return true;
        }
    }
    return false;
}

// The entries of `folder` that match `pattern`, "." and ".." first outside a drive's root.
std::vector<WIN32_FIND_DATAA> listing(const fs::path& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened yields no names instead of an exception. The iterator leaves
    // out "." and "..", so they are added by hand below.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator's order is unspecified, so the names are sorted here; the dot entries go in
    // afterwards to stay in front.
    std::sort(names.begin(), names.end(), lessFolded);
    if (!isDriveRoot(folder)) {
        names.insert(names.begin(), {".", ".."});
    }
    std::vector<WIN32_FIND_DATAA> entries;
    for (const std::string& name : names) {
        WIN32_FIND_DATAA data;
        const fs::path hostPath = name == "."    ? folder
                                  : name == ".." ? folder.parent_path()
                                                 : folder / name;
        // The dot entries pass through the pattern too: "*" keeps them, "*.txt" drops them.
        // Matching first avoids file system calls for names that are not wanted.
        if (matches(pattern, name) && describe(hostPath, name, &data)) {
            entries.push_back(data);
        }
    }
    return entries;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    const std::optional<fs::path> hostPath = hostPathOfAnsiName(lpFileName, PathUse::SearchPattern);
    if (!hostPath) {
        return INVALID_HANDLE_VALUE;
    }
    const fs::path folder = hostPath->parent_path();
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(listing(folder, hostPath->filename().string()));
    // The first entry is taken before the object is registered, so a search without matches leaves
    // no handle to close.
    if (!find->next(lpFindFileData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = registerObject(std::move(find));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

extern "C" BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto find = lookup<FindObject>(hFindFile);
    if (!find) {
        return FALSE;
    }
    if (!find->next(lpFindFileData)) {
        // This error tells the caller that the list ended normally. The handle stays open until
        // FindClose.
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" BOOL FindClose(HANDLE hFindFile) {
    // CloseHandle accepts every kind of kernel object, so the type is checked first to keep
    // FindClose from closing something other than a search.
    if (!lookup<FindObject>(hFindFile)) {
        return FALSE;
    }
    return CloseHandle(hFindFile);
}
