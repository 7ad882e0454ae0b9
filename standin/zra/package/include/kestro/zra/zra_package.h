// The streaming application stand-in as the product receives it: installed forms (an Orbalo.app
// bundle for macOS, an Orbalo.exe for Windows) and the packages that hold them, as the update
// service and the receiver serve them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kestro/zra/zip_writer.h"

namespace kestro::zra {

enum class PackageFlavour { Windows, Mac };

// "Win" or "Mac", as the receiver's file names spell the platform.
std::string platformName(PackageFlavour flavour);
// The update service's product code of the flavour ("KESTRO_ZIVE_LITE_WIN").
std::string productCode(PackageFlavour flavour);

// The bundle's Info.plist, naming its executable Orbalo and its version.
std::string bundleInfoPlist(const std::string& version);
// The line that gives a Windows executable its FileVersion resource on the simulated machine.
std::string versionResourceLine(const std::string& version);

// Orbalo.exe of the Windows package: a Windows archive carries no Unix modes, so the program
// is a script that starts `standinProgram` and names itself (KESTRO_ZRA_PROGRAM) so that the
// stand-in finds the folder it was installed into.
std::string windowsLauncher(const std::filesystem::path& standinProgram,
                            const std::string& version);

// The package of `flavour` around the stand-in: kestroZra/Orbalo.exe, or kestroZra/Orbalo.zip
// holding Orbalo.app with the stand-in as its executable.
void writeStandinPackage(const std::filesystem::path& file, PackageFlavour flavour,
                         const std::string& version, const std::filesystem::path& standinProgram);

// What the receiver's file server and the update service offer for one release, written into
// `folder`:
//   receiver/kestroZiveZRA_Version.txt, receiver/kestroZiveZRA{,Lite}_<platform>{.zip,_MD5.txt}
//   service/<product code>.zip
// Returns the files written.
std::vector<std::filesystem::path> writeRelease(const std::filesystem::path& folder,
                                                PackageFlavour flavour, const std::string& version,
                                                const std::filesystem::path& standinProgram,
                                                uint64_t resourceBytes = 0);

}  // namespace kestro::zra
