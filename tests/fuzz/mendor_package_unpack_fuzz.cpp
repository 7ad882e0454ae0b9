// The update tool's unpacking of a downloaded package on a scratch machine: each folder the tool
// takes out of a package, by its prefix, unpacked into a fresh folder of the machine's temporary
// folder, and the look for a folder in the package. Whatever the package holds, nothing may
// change anywhere in the machine but in the folder unpacked into: no entry made or removed
// elsewhere, and the file kept beside the package keeps its bytes.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/platform_paths.h"
#include "package_unpack.h"
#include "scratch_machine.h"
#include "system_util.h"

namespace {

namespace fs = std::filesystem;

// Enough for every file of an input of a few kilobytes; more is refused before writing.
constexpr uint64_t kFreeBytes = 4 << 20;
// The folders the tool takes out of its packages.
constexpr const char* kPrefixes[] = {"fw", "usb", "kestroRun"};
constexpr char kKeptBytes[] = "kept as it is";

struct Unpacking {
    fs::path root;
    QString package;  // as the tool names it
    QString folder;   // the folder unpacked into, as the tool names it
    fs::path hostPackage;
    fs::path hostFolder;
    fs::path kept;              // a file beside the package
    std::set<fs::path> before;  // what the machine holds before any package is unpacked
};

const Unpacking& unpacking() {
    static const Unpacking prepared = [] {
        Unpacking made;
        made.root = kestro::fuzz::scratchMachine(kFreeBytes);
        const QString temporary = CSystemUtil::getInstance()->getTempPath();
        made.package = temporary + QStringLiteral("/KestroUpgradeZra.zip");
        made.folder = temporary + QStringLiteral("/VelmoKestroD-unpacked/");
        made.hostPackage = platformPath(made.package).toStdString();
        made.hostFolder = platformPath(made.folder).toStdString();
        fs::create_directories(made.hostPackage.parent_path());
        std::ofstream(made.hostPackage, std::ios::binary).flush();
        made.kept = made.hostPackage.parent_path() / "kept.txt";
        std::ofstream(made.kept, std::ios::binary) << kKeptBytes;
        made.before = kestro::fuzz::entriesBelow(made.root);
        return made;
    }();
    return prepared;
}

[[noreturn]] void fail(const char* what, const fs::path& path) {
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    std::abort();
}

void requireNothingChangedOutside(const Unpacking& prepared) {
    kestro::fuzz::requireNothingOutside(prepared.root, prepared.before, prepared.hostFolder);
    const std::set<fs::path> after = kestro::fuzz::entriesBelow(prepared.root);
    for (const fs::path& entry : prepared.before) {
        if (!after.contains(entry)) {
            fail("removed outside the destination", entry);
        }
    }
    std::ifstream kept(prepared.kept, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(kept), {}) != kKeptBytes) {
        fail("changed outside the destination", prepared.kept);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Unpacking& prepared = unpacking();
    std::ofstream(prepared.hostPackage, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const char* prefix : kPrefixes) {
        // The tool makes the folder before it unpacks into it.
        fs::remove_all(prepared.hostFolder);
        fs::create_directories(prepared.hostFolder);
        do_extractTargerFolder(prepared.package, prepared.folder, QLatin1String(prefix), nullptr);
        requireNothingChangedOutside(prepared);
    }
    zipHasEntryWithPrefix(prepared.package, QStringLiteral("usb/"));
    fs::remove_all(prepared.hostFolder);
    return 0;
}
