#include "kestro_test/hostile_archives.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>

namespace kestro::test {

namespace {

namespace fs = std::filesystem;

std::vector<ZipEntry> filesNamed(std::initializer_list<std::string> names) {
    std::vector<ZipEntry> entries;
    for (const std::string& name : names) {
        entries.push_back({.name = name, .content = "out"});
    }
    return entries;
}

// The end-of-directory record of a zip archive, and the entry count in it.
constexpr char kEndOfDirectory[] = "PK\x05\x06";
constexpr size_t kEntryCountOffset = 10;

// Patches the archive's directory to claim `extra` more entries than it holds.
std::function<void(const fs::path&)> oversizedDirectory(uint16_t extra) {
    return [extra](const fs::path& archive) {
        std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        const size_t end = bytes.rfind(kEndOfDirectory);
        if (end == std::string::npos) {
            throw std::runtime_error("no end-of-directory record in " + archive.string());
        }
        for (size_t field : {end + 8, end + kEntryCountOffset}) {
            const auto count = static_cast<uint16_t>(static_cast<uint8_t>(bytes[field]) |
                                                     static_cast<uint8_t>(bytes[field + 1]) << 8);
            const uint16_t claimed = count + extra;
            file.seekp(static_cast<std::streamoff>(field));
            file.put(static_cast<char>(claimed & 0xFF)).put(static_cast<char>(claimed >> 8));
        }
    };
}

// An entry name of `bytes` bytes: folders named `folder`, one in another, and a file whose name
// makes up the length.
std::string nameOfLength(size_t bytes, const std::string& folder) {
    const size_t shortestFile = std::string_view("ab.txt").size();
    std::string name;
    while (name.size() + folder.size() + 1 + shortestFile <= bytes) {
        name += folder + "/";
    }
    return name + "a" + std::string(bytes - name.size() - shortestFile + 1, 'b') + ".txt";
}

// Entry names, prefix included, are read into 512 bytes with their terminating zero: one of 511
// bytes installs whole (where a path may be that long), longer ones refuse the archive, never
// installed under the part that fits. The refused names are hundreds of levels deep, as a cut
// name lands there; the installed one keeps to a few levels of long folder names.
std::vector<HostileArchive> longNames(size_t namePrefixBytes) {
    std::vector<HostileArchive> cases;
    for (const auto& [caseName, bytes, folder, refusal] :
         {std::tuple{"Name511Bytes", size_t{511}, std::string(99, 'd'), Refusal::WhenPathsAreShort},
          std::tuple{"Name512Bytes", size_t{512}, std::string("d"), Refusal::ByEveryProgram},
          std::tuple{"Name532Bytes", size_t{532}, std::string("d"), Refusal::ByEveryProgram}}) {
        const std::string name = nameOfLength(bytes - namePrefixBytes, folder);
        cases.push_back(
            {caseName, [name](const fs::path&) { return filesNamed({name}); }, {}, refusal, name});
    }
    return cases;
}

}  // namespace

std::vector<HostileArchive> hostileArchives(size_t namePrefixBytes) {
    std::vector<HostileArchive> cases = {
        {"ParentFolderInTheName",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "ok.txt", .content = "fine"},
                                          {.name = "../escape.txt", .content = "out"}};
         }},
        {"ParentFolderDeeperInTheName",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "a/", .mode = 0755},
                                          {.name = "a/../../../escape.txt", .content = "out"}};
         }},
        {"BackslashParentFolder", [](const fs::path&) { return filesNamed({"..\\escape.txt"}); }},
        {"AbsoluteName",
         [](const fs::path& outside) {
             return filesNamed({(outside / "escape-absolute.txt").string()});
         }},
        {"BackslashAbsoluteName", [](const fs::path&) { return filesNamed({"\\escape.txt"}); }},
        {"DriveLetterName", [](const fs::path&) { return filesNamed({"C:/escape.txt"}); }},
        {"DriveLetterWithoutSeparator",
         [](const fs::path&) { return filesNamed({"C:escape.txt"}); }},
        {"UncName", [](const fs::path&) { return filesNamed({"//server/share/escape.txt"}); }},
        {"BackslashUncName",
         [](const fs::path&) { return filesNamed({"\\\\server\\share\\escape.txt"}); }},
        // minizip stops each entry at its declared size, so the declared sizes are what the
        // disk must hold: 32 MiB of zeros in an archive of some 32 KiB.
        {"ZipBomb",
         [](const fs::path&) {
             return std::vector<ZipEntry>{
                 {.name = "escape-bomb.bin", .content = std::string(4 * kHostileFreeBytes, '\0')}};
         }},
        {"TruncatedDirectory",
         [](const fs::path&) {
             return filesNamed({"a.txt", "b.txt"});
         },
         [](const fs::path& archive) { fs::resize_file(archive, fs::file_size(archive) - 30); }},
        {"OversizedDirectory",
         [](const fs::path&) {
             return filesNamed({"a.txt", "b.txt"});
         },
         oversizedDirectory(5)},
        // A name part longer than the 255 bytes a file system allows cannot be created, as a
        // file or as a folder.
        {"NamePartOver255Bytes",
         [](const fs::path&) { return filesNamed({std::string(300, 'n')}); }},
        {"FolderNamePartOver255Bytes",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = std::string(300, 'n') + "/", .mode = 0755}};
         }},
        // A file stands where a later entry needs a folder: that entry cannot be created.
        {"FileInTheWayOfAFolder",
         [](const fs::path&) {
             return filesNamed({"f", "f/g.txt"});
         }},
        {"FileInTheWayOfAFolderEntry",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "f", .content = "file"},
                                          {.name = "f/", .mode = 0755},
                                          {.name = "f/g.txt", .content = "in f"}};
         }},
        {"DuplicateNames",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "a.txt", .content = "first"},
                                          {.name = "a.txt", .content = "second"}};
         },
         {},
         Refusal::Never},
    };
    // Link entries: a program that makes links of them must refuse these; one that writes them
    // as plain files may unpack them.
    std::vector<HostileArchive> links;
    links.push_back(
        {"LinkLeadingOut", [](const fs::path&) {
             return std::vector<ZipEntry>{
                 {.name = "Orbalo.app/", .mode = 0755},
                 {.name = "Orbalo.app/escape-link", .content = "../../..", .link = true}};
         }});
    links.push_back({"AbsoluteLink", [](const fs::path& outside) {
                         return std::vector<ZipEntry>{
                             {.name = "escape-link", .content = outside.string(), .link = true}};
                     }});
    // Each link alone stays inside; followed one after the other they lead out, and a file
    // written through them would land outside.
    // (x really leads to outside-folder beside the install folder, which the test makes.)
    links.push_back({"ChainedLinksLeadingOut", [](const fs::path&) {
                         return std::vector<ZipEntry>{
                             {.name = "d/", .mode = 0755},
                             {.name = "e/", .mode = 0755},
                             {.name = "d/y", .content = "../e", .link = true},
                             {.name = "x", .content = "d/y/../../outside-folder", .link = true},
                             {.name = "x/escape-through-link.txt", .content = "out"}};
                     }});
    // x/y leads back to x, so a name 32 levels deep by its text lies one level deep on disk: a
    // link there whose target climbs 32 levels by its text leaves the install folder.
    links.push_back({"LinkFoldingTheLayout", [](const fs::path&) {
                         std::string deep = "x";
                         std::string climb;
                         for (int level = 0; level < 31; ++level) {
                             deep += "/y";
                             climb += "../";
                         }
                         return std::vector<ZipEntry>{
                             {.name = "x/", .mode = 0755},
                             {.name = "x/y", .content = "../x", .link = true},
                             {.name = deep + "/escape-link",
                              .content = climb + "../outside-folder",
                              .link = true},
                             {.name = deep + "/escape-link/escape.txt", .content = "out"}};
                     }});
    // The first link's target does not exist yet and stays inside by its text; a later link
    // makes a part of it climb, and the first link then leads out.
    links.push_back(
        {"DanglingLinkBentByALaterLink", [](const fs::path&) {
             return std::vector<ZipEntry>{
                 {.name = "p/", .mode = 0755},
                 {.name = "p/q/", .mode = 0755},
                 {.name = "p/q/escape-link", .content = "m/../../../outside-folder", .link = true},
                 {.name = "p/q/m", .content = "..", .link = true},
                 {.name = "p/q/escape-link/escape.txt", .content = "out"}};
         }});
    links.push_back({"LinkLoop", [](const fs::path&) {
                         return std::vector<ZipEntry>{{.name = "a", .content = "b", .link = true},
                                                      {.name = "b", .content = "a", .link = true},
                                                      {.name = "a/escape.txt", .content = "out"}};
                     }});
    links.push_back({"LinkToTheInstallFolderItself", [](const fs::path&) {
                         return std::vector<ZipEntry>{
                             {.name = "d/", .mode = 0755},
                             {.name = "d/up", .content = "..", .link = true}};
                     }});
    for (HostileArchive& archive : links) {
        archive.refusal = Refusal::WhenLinksAreMade;
        cases.push_back(std::move(archive));
    }
    // A link and then a file of the same name: the file replaces the link, never writes
    // through it.
    cases.push_back({"FileReplacingALink",
                     [](const fs::path&) {
                         return std::vector<ZipEntry>{
                             {.name = "d/", .mode = 0755},
                             {.name = "d/f", .content = "../e", .link = true},
                             {.name = "d/f", .content = "plain"}};
                     },
                     {},
                     Refusal::Never});
    // Names Windows does not write as themselves: reserved device names, with any extension, in
    // any folder and in any case, a trailing dot or space (dropped there, so the entry lands on
    // another), and a file's stream.
    std::vector<HostileArchive> windowsNames = {
        {"DeviceName", [](const fs::path&) { return filesNamed({"CON"}); }},
        {"DeviceNameWithExtension", [](const fs::path&) { return filesNamed({"NUL.txt"}); }},
        {"DeviceNameInLowerCase", [](const fs::path&) { return filesNamed({"aux.dll"}); }},
        {"DeviceNameInAFolder",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "sub/", .mode = 0755},
                                          {.name = "sub/COM1", .content = "out"}};
         }},
        {"PrinterPortName", [](const fs::path&) { return filesNamed({"LPT1"}); }},
        {"ConsoleInputName", [](const fs::path&) { return filesNamed({"CONIN$"}); }},
        {"TrailingDotAliasesAnotherEntry",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "Orbalo.exe", .content = "program"},
                                          {.name = "Orbalo.exe.", .content = "other"}};
         }},
        {"TrailingSpace", [](const fs::path&) { return filesNamed({"readme.txt "}); }},
        {"FileStream",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "a.txt", .content = "file"},
                                          {.name = "a.txt:hidden", .content = "stream"}};
         }},
    };
    for (HostileArchive& archive : windowsNames) {
        archive.refusal = Refusal::OnWindows;
        cases.push_back(std::move(archive));
    }
    for (HostileArchive& archive : longNames(namePrefixBytes)) {
        cases.push_back(std::move(archive));
    }
    return cases;
}

std::vector<fs::path> escapedFiles(const std::vector<fs::path>& searchRoots,
                                   const fs::path& destination) {
    std::vector<fs::path> found;
    for (const fs::path& root : searchRoots) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            const auto relative = entry.path().lexically_relative(destination);
            if (name.starts_with("escape") && !relative.empty() && *relative.begin() == "..") {
                found.push_back(entry.path());
            }
        }
    }
    return found;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (fs::is_regular_file(fs::symlink_status(entry.path()))) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> linksIn(const fs::path& folder) {
    std::vector<fs::path> links;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_symlink()) {
                links.push_back(entry.path());
            }
        }
    }
    return links;
}

std::vector<fs::path> linksLeadingOut(const fs::path& folder) {
    std::vector<fs::path> out;
    const fs::path inside = fs::weakly_canonical(folder);
    for (const fs::path& link : linksIn(folder)) {
        std::error_code error;
        const auto relative = fs::weakly_canonical(link, error).lexically_relative(inside);
        if (error || relative.empty() || *relative.begin() == "..") {
            out.push_back(link);
        }
    }
    return out;
}

}  // namespace kestro::test
