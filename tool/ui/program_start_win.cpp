#include "program_start.h"

#include <windows.h>

#include <cwchar>
#include <vector>

bool mendor_startDetachedProcess(const wchar_t* commandLine) {
    // CreateProcessW may write into the command line: it gets a copy of its own.
    std::vector<wchar_t> line(commandLine, commandLine + std::wcslen(commandLine) + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool mendor_setCurrentFolder(const wchar_t* folder) {
    return SetCurrentDirectoryW(folder) != FALSE;
}
