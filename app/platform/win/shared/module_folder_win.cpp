/*
 * Finds the running executable's folder by asking for its full name with a growing buffer and
 * cutting the text after the last backslash. The same result serves to set the current folder.
 */
#include "platform/win/module_folder_win.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr DWORD kModuleNameStep = 256;
constexpr DWORD kErrorInsufficientBuffer = 122;

}  // namespace

ModuleFolder getModuleDirectory() {
    DWORD size = kModuleNameStep;
    ModuleFolder buffer(static_cast<wchar_t*>(std::calloc(size, sizeof(wchar_t))));
    while (buffer != nullptr) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.get(), size);
        if (length == 0) {
            return nullptr;
        }
        // A result equal to the buffer size means the name was cut off. A name of 300 characters
        // fills 256, then fits in 512.
        if (length != size) {
            break;
        }
        const DWORD error = GetLastError();
        if (error != kErrorInsufficientBuffer && error != 0) {
            return nullptr;
        }
        size += kModuleNameStep;
        buffer.reset(static_cast<wchar_t*>(std::calloc(size, sizeof(wchar_t))));
    }
    if (buffer == nullptr) {
        return nullptr;
    }
    if (wchar_t* lastSeparator = std::wcsrchr(buffer.get(), L'\\')) {
        // The backslash is kept because "E:" alone would mean the current folder on that drive,
        // not its root.
        lastSeparator[1] = L'\0';
    }
    return buffer;
}

void setCurrentDirToModuleDir() {
    if (ModuleFolder folder = getModuleDirectory()) {
        SetCurrentDirectoryW(folder.get());
    }
}
