// raskett's reading of the tool package: the tool entry copied out alone, then the whole package
// installed into a fresh install folder of a scratch machine (unpacked beside it, then moved
// into place). Whatever the package holds, nothing may be written anywhere in the machine but
// in the install folder and the copy's file, and no link there may lead out.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kestro/machine/current_machine.h"
#include "scratch_machine.h"

extern "C" {
#include "tool_install.h"
}

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFreeBytes = 4 << 20;

// The paths as raskett sees them, and their folders on this host.
constexpr char kPackage[] = "C:/Fuzz/tool.zip";
constexpr char kInstallFolder[] = "C:/Fuzz/Velmo";
constexpr char kToolCopy[] = "C:/Fuzz/mendor-copy.exe";
constexpr char kToolFolderName[] = "manualUpdateKestro";
constexpr char kToolEntry[] = "manualUpdateKestro/mendor.exe";

struct Installation {
    fs::path root;
    fs::path package;
    fs::path installFolder;
    std::set<fs::path> before;  // the machine with the package and the copy's file
};

const Installation& installation() {
    static const Installation prepared = [] {
        Installation made;
        made.root = kestro::fuzz::scratchMachine(kFreeBytes);
        const fs::path folder = kestro::machine::currentMachine()->systemDriveFolder() / "Fuzz";
        fs::create_directories(folder);
        made.package = folder / "tool.zip";
        made.installFolder = folder / "Velmo";
        std::ofstream(made.package, std::ios::binary).flush();
        std::ofstream(folder / "mendor-copy.exe", std::ios::binary).flush();
        made.before = kestro::fuzz::entriesBelow(made.root);
        return made;
    }();
    return prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Installation& prepared = installation();
    std::ofstream(prepared.package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fs::remove_all(prepared.installFolder);
    updateKestro_PackageExtractEntry(kPackage, kToolEntry, kToolCopy);
    updateKestro_PackageInstall(kPackage, kInstallFolder, kToolFolderName, kToolEntry);
    kestro::fuzz::requireNothingOutside(prepared.root, prepared.before, prepared.installFolder);
    return 0;
}
