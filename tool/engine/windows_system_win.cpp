#include "windows_system.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <vector>

std::optional<std::string> mendor_environmentVariable(const char* name) {
    const DWORD required = GetEnvironmentVariableA(name, nullptr, 0);
    if (required == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(required);
    const DWORD length = GetEnvironmentVariableA(name, buffer.data(), required);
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

unsigned short mendor_userUiLanguage() {
    return GetUserDefaultUILanguage();
}

void mendor_hideFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return;
    }
    SetFileAttributesA(path, attributes | FILE_ATTRIBUTE_HIDDEN);
}

int mendor_killProcesses(const wchar_t* imageName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int ended = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (std::wcscmp(entry.szExeFile, imageName) != 0) {
            continue;
        }
        const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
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
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                               : ES_CONTINUOUS);
}
