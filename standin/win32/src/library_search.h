// Where LoadLibrary finds a library named without a folder: the standard search, which starts
// with the folder of the running program and then tries the current folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestro::win32 {

// The host path of the library `name`: a drive-letter path maps to its machine folder, a
// relative path with folders is taken from the current folder, and a bare file name is looked
// for in the program's folder, then in the current folder. None when nothing is found.
std::optional<std::filesystem::path> findLibrary(std::string_view name);

}  // namespace kestro::win32
