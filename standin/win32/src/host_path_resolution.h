// Path arguments of the stand-in calls: Windows paths of the product code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::win32 {

// A drive-letter path becomes the machine folder it names; a relative path stays relative to
// the host working folder (the current folder that SetCurrentDirectory set). None for a
// drive-letter path outside the machine's drives and for a rooted path without a drive.
std::optional<std::filesystem::path> resolveHostPath(std::string_view path);

// The same for WCHAR (UTF-16) text.
std::optional<std::filesystem::path> resolveHostPath(const wchar_t* path);

}  // namespace kestro::win32
