// Zip archives for the updater's tests and benchmarks, written with minizip's zip interface:
// entries with Unix modes, symbolic links and dates, and the streaming application's packages in
// the macOS layout (a nested Orbalo.zip holding the bundle) and the Windows layout (the
// application's files below kestroZra).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "kestro_test/zip_archives.h"

namespace kestro::test {

// The bundle entries of the application (with its executable 0755, a framework with the usual
// links and a __MACOSX entry).
std::vector<ZipEntry> macBundleEntries(const std::string& version);
// kestroZra/Orbalo.zip holding the bundle.
void writeMacPackage(const std::filesystem::path& file, const std::string& version = "4.1.0");
// kestroZra/Orbalo.exe, kestroZra/lib/a.dll and other/x.txt.
void writeWindowsPackage(const std::filesystem::path& file);
// The package of this build's flavour.
void writeFlavourPackage(const std::filesystem::path& file);
// A package of about `bytes` bytes of incompressible data, in this build's layout.
void writeLargeFlavourPackage(const std::filesystem::path& file, size_t bytes);

// Flips one byte of the first occurrence of `marker` in the file.
void damageFile(const std::filesystem::path& file, const std::string& marker);

}  // namespace kestro::test
