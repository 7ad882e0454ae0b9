#include "kestro/zra/zra_package.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kestro/services/receiver_file_server.h"
#include "kestro/services/update_service.h"

namespace kestro::zra {

namespace {

namespace fs = std::filesystem;

// The trailing slash makes this name a folder entry when it is used alone, and a path prefix when
// a file name follows.
constexpr char kPackageFolder[] = "kestroZra/";
constexpr unsigned kProgramMode = 0755;
constexpr unsigned kFolderMode = 0755;
constexpr unsigned kFileMode = 0644;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers its output, so a full disk may show only at the flush; testing after it
    // catches both write and flush errors.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A POSIX shell word that stands for `text` exactly.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
        // quote added and the word reopened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

ZipEntry resourceEntry(const std::string& name, uint64_t bytes) {
    // The content is all NUL bytes, which deflate to a small fraction of their size: the package
    // stays small while the installed file has the full length. The whole content is held in
    // memory while the package is built.
    return {.name = name, .content = std::string(bytes, '\0'), .mode = kFileMode};
}

std::vector<ZipEntry> bundleEntries(const std::string& version, const fs::path& standinProgram,
                                    uint64_t resourceBytes) {
    const std::string contents = "Orbalo.app/Contents/";
    // Folders come before the files in them, so an extractor that works in order finds each parent
    // already made. The program needs its execute bits here, because the bundle is started
    // directly rather than through a launcher.
    std::vector<ZipEntry> entries{
        {.name = "Orbalo.app/", .mode = kFolderMode},
        {.name = contents, .mode = kFolderMode},
        {.name = contents + "MacOS/", .mode = kFolderMode},
        {.name = contents + "MacOS/Orbalo",
         .content = readFile(standinProgram),
         .mode = kProgramMode},
        {.name = contents + "Info.plist", .content = bundleInfoPlist(version), .mode = kFileMode},
        {.name = contents + "appVersion", .content = version, .mode = kFileMode}};
    // Zero leaves out the folder as well as the file, so the default package has no Resources at
    // all.
    if (resourceBytes != 0) {
        entries.push_back({.name = contents + "Resources/", .mode = kFolderMode});
        entries.push_back(resourceEntry(contents + "Resources/resources.pak", resourceBytes));
    }
    return entries;
}

// The file argument is not written here; it only gives the nested Mac archive a place and a name
// for its temporary file.
std::vector<ZipEntry> packageEntries(const fs::path& file, PackageFlavour flavour,
                                     const std::string& version, const fs::path& standinProgram,
                                     uint64_t resourceBytes) {
    const std::string folder = kPackageFolder;
    // No mode is given, so the entry is marked as made on DOS and carries no Unix permissions.
    std::vector<ZipEntry> entries{{.name = folder}};
    if (flavour == PackageFlavour::Windows) {
        entries.push_back(
            {.name = folder + "Orbalo.exe", .content = windowsLauncher(standinProgram, version)});
        if (resourceBytes != 0) {
            entries.push_back(resourceEntry(folder + "resources.pak", resourceBytes));
        }
    } else {
        // The inner archive is already deflated, so it is stored: a second pass would cost time
        // and gain almost nothing.
        entries.push_back(
            {.name = folder + "Orbalo.zip",
             .content = zipBytes(file, bundleEntries(version, standinProgram, resourceBytes)),
             .stored = true});
    }
    return entries;
}

}  // namespace

std::string platformName(PackageFlavour flavour) {
    return flavour == PackageFlavour::Windows ? "Win" : "Mac";
}

std::string productCode(PackageFlavour flavour) {
    return flavour == PackageFlavour::Windows ? "KESTRO_ZIVE_LITE_WIN" : "KESTRO_ZIVE_LITE_MAC";
}

std::string bundleInfoPlist(const std::string& version) {
    // The version is inserted unescaped, so it must not contain XML special characters such as &
    // or <.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "  <key>CFBundleExecutable</key>\n  <string>Orbalo</string>\n"
           "  <key>CFBundleShortVersionString</key>\n  <string>" +
           version + "</string>\n</dict>\n</plist>\n";
}

std::string versionResourceLine(const std::string& version) {
    // The leading # makes the line a comment to the shell, so it can sit in the launcher script
    // without being run.
    return "# KESTRO-VERSIONINFO FileVersion=" + version + " Translation=0409:04b0\n";
}

std::string windowsLauncher(const fs::path& standinProgram, const std::string& version) {
    // The variable carries the launcher's own path to the program, which would otherwise look for
    // its install folder from where its real file lies. The program path is made absolute because
    // the launcher may be started from another working directory. exec replaces the shell, so the
    // process keeps its id and the line after it is never reached.
    return "#!/bin/sh\n"
           "KESTRO_ZRA_PROGRAM=\"$0\" exec " +
           shellQuoted(fs::absolute(standinProgram).string()) + " \"$@\"\n" +
           versionResourceLine(version);
}

void writeStandinPackage(const fs::path& file, PackageFlavour flavour, const std::string& version,
                         const fs::path& standinProgram, uint64_t resourceBytes) {
    writeZip(file, packageEntries(file, flavour, version, standinProgram, resourceBytes));
}

std::vector<fs::path> writeRelease(const fs::path& folder, PackageFlavour flavour,
                                   const std::string& version, const fs::path& standinProgram,
                                   uint64_t resourceBytes) {
    const fs::path receiver = folder / "receiver";
    const fs::path service = folder / "service";
    fs::create_directories(receiver);
    fs::create_directories(service);
    const services::ReceiverFileNames names = services::receiverFileNames(platformName(flavour));
    std::vector<fs::path> written;
    // Records a path and hands it back, so that each write below also enters its file in the
    // result: version, full package and MD5, light package and MD5, then the service archive.
    const auto add = [&](const fs::path& file) {
        written.push_back(file);
        return file;
    };
    writeFile(add(receiver / names.version), version + "\n");
    // The light and the full package hold the same application here.
    for (const auto& [package, md5] : {std::pair{names.fullPackage, names.fullMd5},
                                       std::pair{names.lightPackage, names.lightMd5}}) {
        writeStandinPackage(add(receiver / package), flavour, version, standinProgram,
                            resourceBytes);
        // The digest is computed from the finished package on disk, so this must follow the write
        // above.
        writeFile(add(receiver / md5), services::md5HexOfFile(receiver / package) + "\n");
    }
    // Overwriting lets a release be written again into the same folder; without it copy_file would
    // fail on the existing archive.
    fs::copy_file(receiver / names.fullPackage, add(service / (productCode(flavour) + ".zip")),
                  fs::copy_options::overwrite_existing);
    return written;
}

}  // namespace kestro::zra
