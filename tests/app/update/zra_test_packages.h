// Zip archives for the updater's tests and benchmarks (written with kestro/zra/zip_writer.h):
// the streaming application's packages in the macOS layout (a nested Orbalo.zip holding the
// bundle) and the Windows layout (the application's files below kestroZra).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "kestro/zra/zip_writer.h"

namespace kestro::test {

using zra::writeZip;
using zra::ZipEntry;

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

// The text of a stand-in application (a shell script, which the machine's process stand-ins run
// through its interpreter) that records its start in `startRecord` as "composition-off" when
// `compositionLog` (the desktop-composition stand-in's record) existed then and "started"
// otherwise, and then creates `runFlag`, as the real application does once it runs.
std::string startRecordingApplication(const std::filesystem::path& startRecord,
                                      const std::filesystem::path& compositionLog,
                                      const std::filesystem::path& runFlag);
// A package of this build's layout whose application is `application` (executable), with
// `mediaBytes` of incompressible data beside it.
void writeFlavourPackageWithApplication(const std::filesystem::path& file,
                                        const std::string& application, size_t mediaBytes);

// Flips one byte of the first occurrence of `marker` in the file.
void damageFile(const std::filesystem::path& file, const std::string& marker);
// Keeps only the first `bytes` bytes of the file.
void truncateFile(const std::filesystem::path& file, size_t bytes);

}  // namespace kestro::test
