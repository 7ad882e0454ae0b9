// Zip archives for tests, written with minizip's zip interface: entries with Unix modes,
// symbolic links and dates, and the damage a test may do to an archive afterwards.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

struct ZipEntry {
    std::string name;     // "/" at the end: a folder
    std::string content;  // a link's target for links
    unsigned mode = 0;    // Unix permission bits; with them the entry is made by Unix
    bool link = false;
    bool madeOnDos = false;  // a link's type bits from a system that has no links
    bool stored = false;     // stored rather than deflated
    // Local date and time of the entry.
    int year = 2021, month = 3, day = 4, hour = 5, minute = 6, second = 8;
};

void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

// Keeps only the first `bytes` bytes of the file.
void truncateFile(const std::filesystem::path& file, size_t bytes);

}  // namespace kestro::test
