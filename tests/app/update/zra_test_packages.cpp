#include "zra_test_packages.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kestro::test {

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string randomBytes(size_t size) {
    std::mt19937_64 generator(42);
    std::string bytes(size, '\0');
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t value = generator();
        std::memcpy(bytes.data() + i, &value, 8);
    }
    return bytes;
}

std::vector<ZipEntry> windowsEntries() {
    return {{.name = "kestroZra/"},
            {.name = "kestroZra/Orbalo.exe", .content = "MZ stand-in executable"},
            {.name = "kestroZra/lib/a.dll", .content = "library"},
            {.name = "other/x.txt", .content = "not part of the application"}};
}

void writeMacPackageWith(const fs::path& file, std::vector<ZipEntry> bundle) {
    const std::string nestedBytes = zra::zipBytes(file, bundle);
    writeZip(file, {{.name = "kestroZra/"},
                    {.name = "kestroZra/Orbalo.zip", .content = nestedBytes, .stored = true},
                    {.name = "kestroZra/readme.txt", .content = "package"}});
}

}  // namespace

std::vector<ZipEntry> macBundleEntries(const std::string& version) {
    const std::string framework = "Orbalo.app/Contents/Frameworks/Media.framework/";
    return {
        {.name = "Orbalo.app/", .mode = 0755},
        {.name = "Orbalo.app/Contents/", .mode = 0755},
        {.name = "Orbalo.app/Contents/MacOS/", .mode = 0755},
        {.name = "Orbalo.app/Contents/MacOS/Orbalo", .content = "#!/bin/sh\n", .mode = 0755},
        {.name = "Orbalo.app/Contents/appVersion", .content = version + "\n", .mode = 0644},
        {.name = "Orbalo.app/Contents/Frameworks/", .mode = 0755},
        {.name = framework, .mode = 0755},
        {.name = framework + "Versions/", .mode = 0755},
        {.name = framework + "Versions/A/", .mode = 0755},
        {.name = framework + "Versions/A/Media", .content = "media library", .mode = 0755},
        {.name = framework + "Versions/Current", .content = "A", .link = true},
        {.name = framework + "Media", .content = "Versions/Current/Media", .link = true},
        {.name = "__MACOSX/", .mode = 0755},
        {.name = "__MACOSX/Orbalo.app/._Orbalo", .content = "resource fork", .mode = 0644},
    };
}

void writeMacPackage(const fs::path& file, const std::string& version) {
    writeMacPackageWith(file, macBundleEntries(version));
}

void writeWindowsPackage(const fs::path& file) {
    writeZip(file, windowsEntries());
}

void writeFlavourPackage(const fs::path& file) {
#ifdef KESTRO_FLAVOUR_WINDOWS
    writeWindowsPackage(file);
#else
    writeMacPackage(file);
#endif
}

std::string startRecordingApplication(const fs::path& startRecord, const fs::path& compositionLog,
                                      const fs::path& runFlag) {
    return "#!/bin/sh\nif [ -f '" + compositionLog.string() + "' ]; then echo composition-off > '" +
           startRecord.string() + "'; else echo started > '" + startRecord.string() +
           "'; fi\n: > '" + runFlag.string() + "'\n";
}

void writeFlavourPackageWithApplication(const fs::path& file, const std::string& application,
                                        size_t mediaBytes) {
    const std::string media = randomBytes(mediaBytes);
#ifdef KESTRO_FLAVOUR_WINDOWS
    writeZip(file, {{.name = "kestroZra/"},
                    {.name = "kestroZra/Orbalo.exe", .content = application},
                    {.name = "kestroZra/media.bin", .content = media, .stored = true}});
#else
    const std::string contents = "Orbalo.app/Contents/";
    writeMacPackageWith(
        file, {{.name = "Orbalo.app/", .mode = 0755},
               {.name = contents, .mode = 0755},
               {.name = contents + "MacOS/", .mode = 0755},
               {.name = contents + "MacOS/Orbalo", .content = application, .mode = 0755},
               {.name = contents + "Info.plist",
                .content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                           "<dict>\n  <key>CFBundleExecutable</key>\n  <string>Orbalo</string>\n"
                           "</dict>\n</plist>\n",
                .mode = 0644},
               {.name = contents + "appVersion", .content = "4.1.0\n", .mode = 0644},
               {.name = contents + "Resources/", .mode = 0755},
               {.name = contents + "Resources/media.bin",
                .content = media,
                .mode = 0644,
                .stored = true}});
#endif
}

void writeLargeFlavourPackage(const fs::path& file, size_t bytes) {
    const ZipEntry large{.name = "media.bin", .content = randomBytes(bytes), .stored = true};
#ifdef KESTRO_FLAVOUR_WINDOWS
    std::vector<ZipEntry> entries = windowsEntries();
    ZipEntry inFolder = large;
    inFolder.name = "kestroZra/" + large.name;
    entries.push_back(std::move(inFolder));
    writeZip(file, entries);
#else
    std::vector<ZipEntry> bundle = macBundleEntries("4.1.0");
    ZipEntry inBundle = large;
    inBundle.name = "Orbalo.app/Contents/Resources/" + large.name;
    bundle.push_back(std::move(inBundle));
    writeMacPackageWith(file, std::move(bundle));
#endif
}

void damageFile(const fs::path& file, const std::string& marker) {
    std::string data = readFile(file);
    const size_t at = data.find(marker);
    if (at == std::string::npos) {
        throw std::runtime_error("marker not found in " + file.string());
    }
    data[at] ^= 0x20;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

void truncateFile(const fs::path& file, size_t bytes) {
    fs::resize_file(file, bytes);
}

}  // namespace kestro::test
