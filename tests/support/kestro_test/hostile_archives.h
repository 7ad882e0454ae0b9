// Hostile and oddly shaped zip archives for every program that unpacks packages (the updater in
// both layouts, raskett): their entries, damage done to the finished archive, and whether the
// program must refuse them. Whatever an archive holds, nothing may be written outside the folder
// it is unpacked into (names starting with "escape" mark what would be), no link there may lead
// out, and a refused archive leaves none of its links behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kestro/zra/zip_writer.h"

namespace kestro::test {

using zra::writeZip;
using zra::ZipEntry;

enum class Refusal {
    ByEveryProgram,     // names, sizes or directories no program may follow
    WhenLinksAreMade,   // links that lead out; harmless when link entries become plain files
    Never,              // odd but harmless
    OnWindows,          // names Windows writes as another entry's name or as a device; plain
                        // names on macOS, where they install
    WhenPathsAreShort,  // names that make a path longer than the 260 bytes of the Windows ANSI
                        // calls: a program writing through those (raskett) refuses them, the
                        // others install them whole
};

struct HostileArchive {
    const char* name;
    // The entries; `outside` names a folder outside the destination that an absolute name or
    // link may aim at. Some aim at "outside-folder" beside the destination, which the test makes.
    std::function<std::vector<ZipEntry>(const std::filesystem::path& outside)> entries;
    // Done to the finished archive, when given.
    std::function<void(const std::filesystem::path& archive)> damage = {};
    Refusal refusal = Refusal::ByEveryProgram;
    // For an archive of one file: its name below the destination. A program that installs the
    // archive holds that file under this whole name; one that refuses it holds no file at all.
    std::string loneFile = {};
};

// The free space the machine's disk declares while the table runs: the zip bomb declares four
// times as much.
inline constexpr uint64_t kHostileFreeBytes = 8 << 20;

// The table for a program whose layout puts `namePrefixBytes` bytes (a package folder and its
// "/") before every name listed: the cases that measure a whole entry name count them in.
std::vector<HostileArchive> hostileArchives(size_t namePrefixBytes = 0);

// Files below the search roots whose names start with "escape" and that lie outside
// `destination`.
std::vector<std::filesystem::path> escapedFiles(
    const std::vector<std::filesystem::path>& searchRoots,
    const std::filesystem::path& destination);
// The regular files below `folder` (none when it does not exist), sorted.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);
// The symbolic links below `folder` (none when it does not exist), and those that lead out of it.
std::vector<std::filesystem::path> linksIn(const std::filesystem::path& folder);
std::vector<std::filesystem::path> linksLeadingOut(const std::filesystem::path& folder);

}  // namespace kestro::test
