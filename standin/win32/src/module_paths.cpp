/*
 * Reports the running program's file name and changes the working folder, in narrow and wide
 * forms. The name queries share one template that finds the name, converts it if needed and copies
 * it; the folder calls resolve their path first and then share one check. Failures leave their
 * reason in the last error.
 */
#include "kestro_win32/module_paths.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "host_path_resolution.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

namespace fs = std::filesystem;

// The running executable in Windows form; see module_paths.h for one outside the machine.
std::optional<std::string> moduleFileName() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    // An executable that has no Windows form keeps its host path with backslashes, so
    // /opt/app/tool becomes \opt\app\tool.
    if (auto windowsPath = toWindowsPath(executable)) {
        return windowsPath;
    }
    std::string text = executable.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// Copies as much as fits; a name cut short is still terminated and reports the buffer size with
// ERROR_INSUFFICIENT_BUFFER, as Windows does.
template <typename Char>
DWORD copyTruncated(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Equal length is already too long because of the terminator: a 10-character name with size 10
    // yields 9 characters and returns 10. Size 11 also returns 10, so only the last error tells
    // the two apart.
    if (text.size() >= size) {
        std::copy_n(text.begin(), size - 1, buffer);
        buffer[size - 1] = Char{0};
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = Char{0};
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
}

template <typename Char>
DWORD moduleFileNameInto(HMODULE module, Char* buffer, DWORD size) {
    const auto name = module == nullptr ? moduleFileName() : std::nullopt;
    if (!name) {
        SetLastError(module == nullptr ? ERROR_PATH_NOT_FOUND : ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if constexpr (sizeof(Char) == 1) {
        return copyTruncated(*name, buffer, size);
    } else {
        // Converted before copying, so size and result count UTF-16 units.
        return copyTruncated(toUtf16Units(*name), buffer, size);
    }
}

BOOL changeFolder(const std::optional<fs::path>& folder) {
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // This moves the whole process, so relative paths in later calls start from the new folder.
    fs::current_path(*folder, error);
    if (error) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    return moduleFileNameInto(module, fileName, size);
}

extern "C" DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    return moduleFileNameInto(module, fileName, size);
}

extern "C" BOOL SetCurrentDirectoryW(LPCWSTR path) {
    return changeFolder(resolveHostPath(path));
}

extern "C" BOOL SetCurrentDirectoryA(LPCSTR path) {
    // Null is caught here because a string_view cannot be built from it; the wide overload tests
    // for null itself.
    return changeFolder(path ? resolveHostPath(std::string_view(path)) : std::nullopt);
}
