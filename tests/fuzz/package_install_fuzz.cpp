// The installation of a downloaded package in this build's layout, into the install folder of a
// scratch machine: the Windows layout takes the files below the package's kestroZra folder, the
// macOS layout takes the nested archive kestroZra/Orbalo.zip out and extracts it with its links
// and modes. Whatever the package holds, nothing may be written anywhere in the machine but in
// the install folder, no link left there may lead out, and the progress never counts past its
// total.
//
// The input is the package on the Windows layout and the nested archive on the macOS layout
// (the target stores it in a package), so that the fuzzer works on the archive that is
// extracted whole; the outer package's reading is the same code on both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "scratch_machine.h"
#include "update/package_installation.h"
#include "update/progress_pacing.h"

#ifndef KESTRO_FLAVOUR_WINDOWS
#include "kestro/zra/zip_writer.h"
#endif

namespace {

namespace fs = std::filesystem;

// Enough for every file of an input of a few kilobytes; more is refused before writing.
constexpr uint64_t kFreeBytes = 4 << 20;

fs::path hostPath(const QString& programPath) {
    return platformPath(programPath).toStdString();
}

struct Installation {
    fs::path root;
    fs::path package;
    fs::path installFolder;
    std::set<fs::path> before;  // what the machine holds before any package is installed
};

const Installation& installation() {
    static const Installation prepared = [] {
        Installation made;
        made.root = kestro::fuzz::scratchMachine(kFreeBytes);
        CSystemUtil* util = CSystemUtil::getInstance();
        made.package = hostPath(util->getKestroZiveZraZipFilePath());
        made.installFolder = hostPath(util->getKestroZiveZRAInHddPath());
        fs::create_directories(made.installFolder);
        std::ofstream(made.package, std::ios::binary).flush();
        made.before = kestro::fuzz::entriesBelow(made.root);
        return made;
    }();
    return prepared;
}

void writePackage(const fs::path& package, const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef KESTRO_FLAVOUR_WINDOWS
    std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;
#else
    kestro::zra::writeZip(package,
                          {{.name = "kestroZra/Orbalo.zip", .content = bytes, .stored = true}});
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Installation& prepared = installation();
    writePackage(prepared.package, data, size);
    ProgressPacing pacing;
    PackageInstallation install(pacing, [](qint64 done, qint64 total) {
        if (done < 1 || done > total) {
            std::fprintf(stderr, "progress %lld of %lld\n", static_cast<long long>(done),
                         static_cast<long long>(total));
            std::abort();
        }
    });
    install._installUpdateFile();
    kestro::fuzz::requireNothingOutside(prepared.root, prepared.before, prepared.installFolder);
    return 0;
}
