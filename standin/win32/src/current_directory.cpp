/*
 * Reports the process's current directory as a Windows path. A directory that cannot be read and
 * one with no Windows path fail alike, with 0 and ERROR_PATH_NOT_FOUND.
 */
#include "kestro_win32/current_directory.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"

extern "C" DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    const auto windowsPath = error ? std::nullopt : kestro::win32::toWindowsPath(current);
    if (!windowsPath) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Too small a buffer: the size it needs, terminating NUL included.
    if (lpBuffer == nullptr || nBufferLength < windowsPath->size() + 1) {
        return static_cast<DWORD>(windowsPath->size() + 1);
    }
    std::memcpy(lpBuffer, windowsPath->c_str(), windowsPath->size() + 1);
    // Success excludes the NUL, unlike the size above: for C:\ab it is 5, while a short buffer
    // gives 6.
    return static_cast<DWORD>(windowsPath->size());
}
