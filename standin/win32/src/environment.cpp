/*
 * Looks up environment variables for the ANSI and wide Win32 calls. Both bring the name to a
 * narrow string, share one lookup and pass the result to one template that reports a missing
 * variable or fills the buffer. Variables for machine folders come from the current machine, the
 * others from the host's environment.
 */
#include "kestro_win32/environment.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/path_mapping.h"
#include "text_results.h"
#include "utf16.h"

namespace kestro::win32 {

namespace {

// Variables that name folders of the machine have the machine's Windows paths; a machine
// without a folder defines none of them.
std::optional<std::string> machineVariable(const std::string& name) {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return std::nullopt;
    }
    if (name == "PUBLIC") {
        // The path is mapped to its Windows form, so a folder without one makes the variable
        // undefined.
        return toWindowsPath(machine->publicFolder());
    }
    if (name == "TEMP" || name == "TMP") {
        return toWindowsPath(machine->tempFolder());
    }
    return std::nullopt;
}

// Windows compares variable names without regard to case.
std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::optional<std::string> variable(const std::string& name) {
    const std::string upper = upperCase(name);
    // These names never fall through to getenv, so the host's own TEMP cannot leak in when the
    // machine has no folder.
    if (upper == "PUBLIC" || upper == "TEMP" || upper == "TMP") {
        return machineVariable(upper);
    }
    const char* value = std::getenv(name.c_str());
    // A variable set to an empty text is still a value; only a null from getenv counts as not
    // found.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

template <typename Char>
DWORD answer(const std::optional<std::string>& value, Char* buffer, DWORD size) {
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // The branch is chosen at compile time, since the text must have the buffer's character type.
    // Converting first also makes the size count UTF-16 units: an é is two bytes in UTF-8 but one
    // unit here.
    if constexpr (sizeof(Char) == 1) {
        return copyOrRequiredSize(*value, buffer, size);
    } else {
        return copyOrRequiredSize(toUtf16Units(*value), buffer, size);
    }
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return answer(variable(name), buffer, size);
}

extern "C" DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return answer(variable(fromUtf16Units(name)), buffer, size);
}
