// Command 3 on packages written straight into the data folder: the application's files with
// their links, modes and dates in this build's layout, and hostile or damaged archives that are
// refused without anything written outside the install folder.
#include <sys/stat.h>

#include <QDateTime>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

// The free space of the machine's disk in the hostile-package table.
constexpr uint64_t kHostileFreeBytes = 8 << 20;

class PackageInstallTest : public UpdaterFixture {
  protected:
    void SetUp() override {
        startUpdater();
        fs::create_directories(dataFolder());
    }

    bool install() {
        const int before = installSpy_->count();
        updater_->setUpdateActive(ZraUpdateInstall);
        EXPECT_TRUE(waitFor(*installSpy_, before + 1));
        return installSpy_->count() > before && installSpy_->at(before).at(0).toBool();
    }

    // The package of this build's layout holding `entries` as the application's files;
    // `damage`, when given, is done to the archive that holds them.
    void writePackageOf(const std::vector<ZipEntry>& entries,
                        const std::function<void(const fs::path&)>& damage = {}) {
#ifdef KESTRO_FLAVOUR_WINDOWS
        std::vector<ZipEntry> prefixed;
        for (ZipEntry entry : entries) {
            entry.name = "kestroZra/" + entry.name;
            prefixed.push_back(std::move(entry));
        }
        writeZip(packageFile(), prefixed);
        if (damage) {
            damage(packageFile());
        }
#else
        const fs::path nested = workFolder() / "nested.zip";
        writeZip(nested, entries);
        if (damage) {
            damage(nested);
        }
        std::ifstream in(nested, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        writeZip(packageFile(),
                 {{.name = "kestroZra/Orbalo.zip", .content = bytes, .stored = true}});
#endif
    }

    // Files anywhere in the machine or the work folder whose names start with "escape",
    // outside the install folder.
    std::vector<fs::path> escapedFiles() const {
        std::vector<fs::path> found;
        for (const fs::path& root : {machine_.root().parent_path(), workFolder()}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const std::string name = entry.path().filename().string();
                const auto relative = entry.path().lexically_relative(installFolder());
                if (name.starts_with("escape") && !relative.empty() && *relative.begin() == "..") {
                    found.push_back(entry.path());
                }
            }
        }
        return found;
    }

    // The symbolic links in the install folder, and those among them that lead out of it.
    std::vector<fs::path> linksInstalled() const {
        std::vector<fs::path> links;
        if (fs::exists(installFolder())) {
            for (const auto& entry : fs::recursive_directory_iterator(installFolder())) {
                if (entry.is_symlink()) {
                    links.push_back(entry.path());
                }
            }
        }
        return links;
    }
    std::vector<fs::path> linksLeadingOut() const {
        std::vector<fs::path> out;
        const fs::path inside = fs::weakly_canonical(installFolder());
        for (const fs::path& link : linksInstalled()) {
            std::error_code error;
            const auto relative = fs::weakly_canonical(link, error).lexically_relative(inside);
            if (error || relative.empty() || *relative.begin() == "..") {
                out.push_back(link);
            }
        }
        return out;
    }

    static std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    static std::time_t modificationTime(const fs::path& file) {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return status.st_mtime;
    }
};

#ifdef KESTRO_FLAVOUR_WINDOWS

TEST_F(PackageInstallTest, FilesBelowThePackageFolderAreInstalledWithTheirDates) {
    writeWindowsPackage(packageFile());
    fs::create_directories(installFolder() / "stale" / "deeper");
    std::ofstream(installFolder() / "stale" / "deeper" / "old.dll") << "old";
    ASSERT_TRUE(install());
    EXPECT_TRUE(fs::is_regular_file(installFolder() / "Orbalo.exe"));
    EXPECT_TRUE(fs::is_regular_file(installFolder() / "lib" / "a.dll"));
    EXPECT_FALSE(fs::exists(installFolder() / "other"));
    EXPECT_FALSE(fs::exists(installFolder() / "x.txt"));
    EXPECT_FALSE(fs::exists(installFolder() / "stale"));
    EXPECT_TRUE(applicationInstalled());
    EXPECT_EQ(modificationTime(installFolder() / "Orbalo.exe"), localTime(2021, 3, 4, 5, 6, 8));
}

TEST_F(PackageInstallTest, PackageWithoutTheExecutableInstallsButIsNotAnApplication) {
    writeZip(packageFile(), {{.name = "kestroZra/readme.txt", .content = "no program"}});
    EXPECT_TRUE(install());
    EXPECT_FALSE(applicationInstalled());
}

#else

TEST_F(PackageInstallTest, BundleKeepsItsLinksModesAndDates) {
    writeMacPackage(packageFile());
    ASSERT_TRUE(install());
    const fs::path bundle = installFolder() / "Orbalo.app";
    const fs::path executable = bundle / "Contents" / "MacOS" / "Orbalo";
    EXPECT_TRUE(applicationInstalled());
    EXPECT_EQ(fs::status(executable).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(fs::status(bundle / "Contents" / "appVersion").permissions() & fs::perms::all,
              fs::perms(0644));
    const fs::path framework = bundle / "Contents" / "Frameworks" / "Media.framework";
    ASSERT_TRUE(fs::is_symlink(framework / "Versions" / "Current"));
    EXPECT_EQ(fs::read_symlink(framework / "Versions" / "Current"), "A");
    ASSERT_TRUE(fs::is_symlink(framework / "Media"));
    EXPECT_EQ(fs::read_symlink(framework / "Media"), "Versions/Current/Media");
    std::ifstream through(framework / "Media");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(through), {}), "media library");
    EXPECT_FALSE(fs::exists(installFolder() / "__MACOSX"));
    EXPECT_FALSE(fs::exists(installFolder() / "Orbalo.zip")) << "nested archive removed";
    EXPECT_EQ(modificationTime(executable), localTime(2021, 3, 4, 5, 6, 8));
}

// An installed file is never set-id, sticky, or writable by the group or others, whatever its
// entry says (an entry made on DOS carries 0777 as well).
TEST_F(PackageInstallTest, OnlyTheOwnerMayWriteAndNoSpecialBitsAreRestored) {
    writePackageOf(
        {{.name = "Orbalo.app/", .mode = 0755},
         {.name = "Orbalo.app/Contents/", .mode = 0755},
         {.name = "Orbalo.app/Contents/MacOS/", .mode = 0755},
         {.name = "Orbalo.app/Contents/MacOS/Orbalo", .content = "x", .mode = 06755},
         {.name = "Orbalo.app/Contents/MacOS/helper", .content = "y", .mode = 01777},
         {.name = "Orbalo.app/Contents/MacOS/shared", .content = "z", .mode = 0666},
         {.name = "Orbalo.app/Contents/dos.txt", .content = "d", .mode = 0777, .madeOnDos = true}});
    ASSERT_TRUE(install());
    const fs::path folder = installFolder() / "Orbalo.app" / "Contents";
    EXPECT_EQ(fs::status(folder / "MacOS" / "Orbalo").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder / "MacOS" / "helper").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder / "MacOS" / "shared").permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(folder / "dos.txt").permissions(), fs::perms(0755));
}

TEST_F(PackageInstallTest, LinkFromAnArchiveOfAnotherSystemIsAPlainFile) {
    ZipEntry link{.name = "Orbalo.app/Current", .content = "A", .link = true, .madeOnDos = true};
    writePackageOf({{.name = "Orbalo.app/", .mode = 0755}, link});
    ASSERT_TRUE(install());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(installFolder() / "Orbalo.app/Current")));
}

TEST_F(PackageInstallTest, PackageWithoutTheNestedArchiveFails) {
    writeZip(packageFile(), {{.name = "kestroZra/readme.txt", .content = "no application"}});
    EXPECT_FALSE(install());
}

#endif

// A package whose files declare more bytes than the disk has free is refused before anything
// is written: a few kilobytes of archive would otherwise fill the disk.
TEST_F(PackageInstallTest, PackageLargerThanTheFreeSpaceIsRefusedBeforeWriting) {
    machine_.builder().systemFreeBytes(1 << 20).save();
    writePackageOf({{.name = "small.txt", .content = "fits"},
                    {.name = "filler.bin", .content = std::string(4 << 20, '\0')}});
    EXPECT_FALSE(install());
    EXPECT_FALSE(fs::exists(installFolder() / "small.txt"));
    EXPECT_FALSE(fs::exists(installFolder() / "filler.bin"));
}

struct HostileCase {
    const char* name;
    // The entries of the application's files; `outside` names a folder outside the install
    // folder that an absolute entry may aim at.
    std::function<std::vector<ZipEntry>(const fs::path& outside)> entries;
    // Done to the archive holding the entries, when given.
    std::function<void(const fs::path& archive)> damage = {};
    // A harmless package of odd shape that installs.
    bool installs = false;
};

class HostilePackageTest : public PackageInstallTest,
                           public ::testing::WithParamInterface<HostileCase> {};

// Whatever a package holds, nothing is written outside the install folder, no link there leads
// out, and a refused package leaves none of its links behind.
TEST_P(HostilePackageTest, WritesAndLinksNothingOutside) {
    machine_.builder().systemFreeBytes(kHostileFreeBytes).save();
    fs::create_directories(dataFolder() / "outside-folder");
    writePackageOf(GetParam().entries(workFolder()), GetParam().damage);
    EXPECT_EQ(install(), GetParam().installs);
    EXPECT_EQ(escapedFiles(), std::vector<fs::path>{});
    EXPECT_EQ(linksLeadingOut(), std::vector<fs::path>{});
    if (!GetParam().installs) {
        EXPECT_EQ(linksInstalled(), std::vector<fs::path>{});
    }
}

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
        ASSERT_NE(end, std::string::npos);
        for (size_t field : {end + 8, end + kEntryCountOffset}) {
            const auto count = static_cast<uint16_t>(static_cast<uint8_t>(bytes[field]) |
                                                     static_cast<uint8_t>(bytes[field + 1]) << 8);
            const uint16_t claimed = count + extra;
            file.seekp(static_cast<std::streamoff>(field));
            file.put(static_cast<char>(claimed & 0xFF)).put(static_cast<char>(claimed >> 8));
        }
    };
}

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases = {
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
         [](const fs::path& archive) { truncateFile(archive, fs::file_size(archive) - 30); }},
        {"OversizedDirectory",
         [](const fs::path&) {
             return filesNamed({"a.txt", "b.txt"});
         },
         oversizedDirectory(5)},
        {"DuplicateNames",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "a.txt", .content = "first"},
                                          {.name = "a.txt", .content = "second"}};
         },
         {},
         true},
    };
#ifndef KESTRO_FLAVOUR_WINDOWS
    cases.push_back(
        {"LinkLeadingOut", [](const fs::path&) {
             return std::vector<ZipEntry>{
                 {.name = "Orbalo.app/", .mode = 0755},
                 {.name = "Orbalo.app/escape-link", .content = "../../..", .link = true}};
         }});
    cases.push_back({"AbsoluteLink", [](const fs::path& outside) {
                         return std::vector<ZipEntry>{
                             {.name = "escape-link", .content = outside.string(), .link = true}};
                     }});
    // Each link alone stays inside; followed one after the other they lead out, and a file
    // written through them would land outside.
    // (x really leads to outside-folder beside the install folder, which the test makes.)
    cases.push_back({"ChainedLinksLeadingOut", [](const fs::path&) {
                         return std::vector<ZipEntry>{
                             {.name = "d/", .mode = 0755},
                             {.name = "e/", .mode = 0755},
                             {.name = "d/y", .content = "../e", .link = true},
                             {.name = "x", .content = "d/y/../../outside-folder", .link = true},
                             {.name = "x/escape-through-link.txt", .content = "out"}};
                     }});
    // x/y leads back to x, so a name 32 levels deep by its text lies one level deep on disk: a
    // link there whose target climbs 32 levels by its text leaves the install folder.
    cases.push_back({"LinkFoldingTheLayout", [](const fs::path&) {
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
    cases.push_back(
        {"DanglingLinkBentByALaterLink", [](const fs::path&) {
             return std::vector<ZipEntry>{
                 {.name = "p/", .mode = 0755},
                 {.name = "p/q/", .mode = 0755},
                 {.name = "p/q/escape-link", .content = "m/../../../outside-folder", .link = true},
                 {.name = "p/q/m", .content = "..", .link = true},
                 {.name = "p/q/escape-link/escape.txt", .content = "out"}};
         }});
    cases.push_back({"LinkLoop", [](const fs::path&) {
                         return std::vector<ZipEntry>{{.name = "a", .content = "b", .link = true},
                                                      {.name = "b", .content = "a", .link = true},
                                                      {.name = "a/escape.txt", .content = "out"}};
                     }});
    cases.push_back({"LinkToTheInstallFolderItself", [](const fs::path&) {
                         return std::vector<ZipEntry>{
                             {.name = "d/", .mode = 0755},
                             {.name = "d/up", .content = "..", .link = true}};
                     }});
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
                     true});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Entries, HostilePackageTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageInstallTest, TruncatedPackageIsRefused) {
    writeFlavourPackage(packageFile());
    truncateFile(packageFile(), fs::file_size(packageFile()) / 2);
    EXPECT_FALSE(install());
}

TEST_F(PackageInstallTest, DamagedEntryIsRefused) {
    writePackageOf({{.name = "damaged.bin",
                     .content = "MARKER executable bytes",
                     .mode = 0755,
                     .stored = true}});
    damageFile(packageFile(), "MARKER");
    EXPECT_FALSE(install());
}

}  // namespace
}  // namespace kestro::test
