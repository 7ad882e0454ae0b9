// Tool packages for the starter's tests, written with minizip's zip interface.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

struct PackageEntry {
    std::string name;     // as stored, "/" ending a folder entry
    std::string content;  // empty for folders
};

// Writes the entries deflated, in order, each dated 2021-03-04 05:06:08.
void writePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries);

// Changes one byte of `marker`'s first occurrence in the file (an entry's data), so that the
// entry fails its data check.
void damagePackage(const std::filesystem::path& file, const std::string& marker);

}  // namespace kestro::test
