// The one place where Windows paths of the windows flavour meet the host's file system: drive
// letters name folders of the simulated machine ("C:" its system drive folder, other letters
// the folders of its volumes). Nothing here creates a folder named "E:" in the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::win32 {

// "E:\a\b", "E:/a/b" or "\\?\E:\a" -> the host path; none when the path has no drive letter or
// the drive has no volume on the current machine.
std::optional<std::filesystem::path> toHostPath(std::string_view windowsPath);

// The Windows form ("E:\a\b") of a host path inside a drive of the current machine; none
// otherwise.
std::optional<std::string> toWindowsPath(const std::filesystem::path& hostPath);

}  // namespace kestro::win32
