// Zip archives written with minizip's zip interface: entries with Unix modes, symbolic links and
// dates, deflated or stored. The packages of the streaming application stand-in and the
// updater's test archives are made with it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestro::zra {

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

// Throws std::runtime_error when the archive cannot be written.
void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

// The archive's bytes: writes it beside `file`'s name, reads it back and removes it.
std::string zipBytes(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace kestro::zra
