/*
 * Reports the machine's temporary folder as a Windows path ending in a backslash, or fails with 0
 * when there is no folder or no Windows path for it.
 */
#include "kestro_win32/temporary_path.h"

#include <cstring>
#include <string>

#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"

extern "C" DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    const auto machine = kestro::machine::currentMachine();
    const auto windowsPath =
        machine->hasFolder() ? kestro::win32::toWindowsPath(machine->tempFolder()) : std::nullopt;
    if (!windowsPath) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string path = *windowsPath;
    if (!path.ends_with('\\')) {
        path += '\\';
    }
    // For a path of 8 characters, size 8 copies nothing and returns 9, while size 9 copies and
    // returns 8.
    if (lpBuffer == nullptr || nBufferLength <= path.size()) {
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(lpBuffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
