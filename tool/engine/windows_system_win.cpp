/*
 * Wraps Win32 calls so that callers get standard strings, optionals and counts instead of buffers
 * and handles. The functions share no state. Text whose size is unknown is fetched in two calls,
 * the first asking for the size and the second filling a buffer made for it.
 */
#include "windows_system.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <vector>

std::optional<std::string> mendor_environmentVariable(const char* name) {
    const DWORD required = GetEnvironmentVariableA(name, nullptr, 0);
    if (required == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(required);
    const DWORD length = GetEnvironmentVariableA(name, buffer.data(), required);
    // The first call counts the terminating null and the second does not: for the value "abc" they
    // give 4 and 3. A length of required or more means the value grew between the calls, and the
    // buffer then holds no usable text.
    if (length == 0 || length >= required) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

std::optional<std::string> mendor_temporaryFolder() {
    const DWORD required = GetTempPathA(0, nullptr);
    if (required == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(required + 1);
    const DWORD length = GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

void mendor_hideFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return;
    }
    // Writing back the attributes just read keeps the others, such as read-only, in place.
    SetFileAttributesA(path, attributes | FILE_ATTRIBUTE_HIDDEN);
}

int mendor_killProcesses(const wchar_t* imageName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int ended = 0;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the structure's size.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (std::wcscmp(entry.szExeFile, imageName) != 0) {
            continue;
        }
        const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
        // A process that cannot be opened for termination is passed over and not counted.
        if (process == nullptr) {
            continue;
        }
        if (TerminateProcess(process, 0)) {
            ++ended;
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return ended;
}

void mendor_keepAwake(bool on) {
    // The state belongs to the calling thread and lasts until its next call with ES_CONTINUOUS, so
    // on and off must come from the same thread.
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                               : ES_CONTINUOUS);
}

namespace {

std::wstring wideFromCodePage(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::vector<wchar_t> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return std::wstring(wide.data());
}

std::string codePageFromWide(const wchar_t* text, size_t units) {
    // The text is bounded by the given count first and then cut at its first null, so nothing
    // beyond units is read.
    std::wstring bounded(text, units);
    bounded.resize(std::wcslen(bounded.c_str()));
    const int length =
        WideCharToMultiByte(CP_ACP, 0, bounded.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> narrow(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, bounded.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return std::string(narrow.data());
}

}  // namespace

FileVersionRead mendor_fileVersion(const char* path, std::string& version) {
    const std::wstring fileName = wideFromCodePage(path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &handle);
    if (size == 0) {
        return FileVersionRead::NoResource;
    }
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(fileName.c_str(), handle, size, block.data())) {
        return FileVersionRead::ResourceFailed;
    }
    LPVOID translation = nullptr;
    UINT translationBytes = 0;
    // Each language and code page pair is two WORDs, 4 bytes; fewer hold no pair, and further
    // pairs are not looked at.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translation,
                        &translationBytes) ||
        translationBytes < 2 * sizeof(WORD)) {
        return FileVersionRead::NoTranslation;
    }
    const auto* pair = static_cast<const WORD*>(translation);
    wchar_t query[64] = {};
    // The pair 0x0409 and 0x04b0 makes the query \StringFileInfo\040904b0\FileVersion.
    std::swprintf(query, std::size(query), L"\\StringFileInfo\\%04x%04x\\%ls", pair[0], pair[1],
                  L"FileVersion");
    LPVOID value = nullptr;
    UINT valueUnits = 0;
    if (!VerQueryValueW(block.data(), query, &value, &valueUnits) || value == nullptr) {
        return FileVersionRead::NoFileVersion;
    }
    // The value points into block, so its text is copied out before block is released.
    version = codePageFromWide(static_cast<const wchar_t*>(value), valueUnits);
    return FileVersionRead::Read;
}

std::optional<unsigned long long> mendor_freeBytes(const char* folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) {
        return std::nullopt;
    }
    return available.QuadPart;
}
