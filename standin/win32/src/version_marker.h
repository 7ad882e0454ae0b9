// The version resource of a stand-in executable: the rest of the line after the marker word, in
// any line of the file (a script carries it in a comment),
//   # KESTRO-VERSIONINFO FileVersion=1.2.3.4 Translation=0409:04b0
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestro::win32 {

struct VersionMarker {
    // Language and code page pairs of "\VarFileInfo\Translation", in the order given.
    std::vector<std::pair<uint16_t, uint16_t>> translations;
    // Name and value of each string of the string table.
    std::vector<std::pair<std::string, std::string>> strings;
};

// The first marker line of `file`; none when the file cannot be read, has no such
// line or the line is malformed (a pair without "=", a translation that is not two groups of
// four hexadecimal digits).
std::optional<VersionMarker> readVersionMarker(const std::filesystem::path& file);

}  // namespace kestro::win32
