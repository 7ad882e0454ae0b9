// The one place where Windows paths of the windows flavour meet the host's file system: drive
// letters name folders of the simulated machine ("C:" its system drive folder, other letters
// the folders of its volumes). Nothing here creates a folder named "E:" in the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::win32 {

// What Windows reaches through the names of a path's parts. The trailing dots and spaces of a
// part are dropped ("a.txt. " is "a.txt"). A reserved device name ("NUL", "CON", "AUX", "PRN",
// "COM0".."COM9", "LPT0".."LPT9", COM and LPT followed by one of the superscript digits ¹ ² ³,
// "CONIN$", "CONOUT$", in any case, with any extension) reaches the device in any folder: "NUL" the
// null device, which swallows what is written and reads as empty; the others devices this machine
// does not have (no ports, and its programs no console). Before the last part, a reserved name
// names a folder that Windows never makes. A part holding one of <>"|?* or a control character is
// an invalid name.
enum class PathTarget {
    File,           // a file or folder of the machine (which may or may not exist)
    NullDevice,     // the last part is "NUL"
    MissingDevice,  // the last part is another reserved name
    MissingFolder,  // a part before the last is a reserved name
    InvalidName,
};
// A search pattern's last part may hold the wildcards *?<>" and is no device.
enum class PathUse { Name, SearchPattern };
PathTarget targetOf(std::string_view windowsPath, PathUse use = PathUse::Name);

// The error Windows gives for a path that reaches no file: ERROR_FILE_NOT_FOUND for a missing
// device, ERROR_PATH_NOT_FOUND for a missing folder, ERROR_INVALID_NAME for an invalid name.
unsigned long errorOfTarget(PathTarget target);

// "E:\a\b", "E:/a/b" or "\\?\E:\a" -> the host path; none when the path has no drive letter,
// the drive has no volume on the current machine, or the path reaches no file (see targetOf).
std::optional<std::filesystem::path> toHostPath(std::string_view windowsPath,
                                                PathUse use = PathUse::Name);

// The Windows form ("E:\a\b") of a host path inside a drive of the current machine; none
// otherwise.
std::optional<std::string> toWindowsPath(const std::filesystem::path& hostPath);

}  // namespace kestro::win32
