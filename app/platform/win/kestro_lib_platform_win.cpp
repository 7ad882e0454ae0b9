#include <windows.h>

#include <QString>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "core/kestro_lib_platform.h"
#include "platform/win/wide_text.h"

namespace {

constexpr DWORD kModuleNameStep = 256;
constexpr DWORD kErrorInsufficientBuffer = 122;

struct FreeDeleter {
    void operator()(wchar_t* text) const { std::free(text); }
};
using ModuleFolder = std::unique_ptr<wchar_t, FreeDeleter>;

// The running executable's folder, "\" at its end ("E:\tarpex.exe" gives "E:\"). The buffer
// grows in steps of 256 characters until the whole name fits; null when the name cannot be had.
ModuleFolder getModuleDirectory() {
    DWORD size = kModuleNameStep;
    ModuleFolder buffer(static_cast<wchar_t*>(std::calloc(size, sizeof(wchar_t))));
    while (buffer != nullptr) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.get(), size);
        if (length == 0) {
            return nullptr;
        }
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
        lastSeparator[1] = L'\0';
    }
    return buffer;
}

}  // namespace

void setCurrentDirToModuleDir() {
    if (ModuleFolder folder = getModuleDirectory()) {
        SetCurrentDirectoryW(folder.get());
    }
}

// As the framework names an application's folder: "/" separators, no separator at the end
// except after a drive ("E:/").
QString programFolderPath() {
    const ModuleFolder folder = getModuleDirectory();
    if (folder == nullptr) {
        return QString();
    }
    QString path = fromWideUnits(folder.get(), std::wcslen(folder.get()))
                       .replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1String(":/"))) {
        path.chop(1);
    }
    return path;
}

QString libraryPathOf(const QString& programPath) {
    return programPath;
}

// Nothing is remembered: each call sets the state the window asks for.
void applyPowerState(bool on, PowerAssertion&) {
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED
                               : ES_CONTINUOUS);
}
