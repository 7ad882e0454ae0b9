// Command 3 on packages written straight into the data folder: the application's files with
// their links, modes and dates in this build's layout, and hostile or damaged archives that are
// refused without anything written outside the install folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "kestro_test/full_disk.h"
#include "kestro_test/hostile_archives.h"
#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

// The folder this build's layout puts the application's files in, before every name.
#ifdef KESTRO_FLAVOUR_WINDOWS
const std::string kLayoutPrefix = "kestroZra/";
#else
const std::string kLayoutPrefix;
#endif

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
            entry.name = kLayoutPrefix + entry.name;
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

// A link's target is read whole: one of a few thousand bytes is made as it stands, one longer
// than any path is refused with its package.
TEST_F(PackageInstallTest, LongLinkTargetIsMadeWholeAndOneLongerThanAPathIsRefused) {
    std::string longTarget;
    while (longTarget.size() < 4000) {
        longTarget += "./";
    }
    longTarget += "A";
    const std::vector<ZipEntry> folders = {{.name = "Orbalo.app/", .mode = 0755},
                                           {.name = "Orbalo.app/A", .content = "a"}};
    std::vector<ZipEntry> entries = folders;
    entries.push_back({.name = "Orbalo.app/Current", .content = longTarget, .link = true});
    writePackageOf(entries);
    ASSERT_TRUE(install());
    EXPECT_EQ(fs::read_symlink(installFolder() / "Orbalo.app/Current").string(), longTarget);

    entries = folders;
    entries.push_back(
        {.name = "Orbalo.app/Current", .content = longTarget + longTarget + "/A", .link = true});
    writePackageOf(entries);
    EXPECT_FALSE(install());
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

// A disk that refuses the bytes the extraction still holds in its file's buffer when the file is
// closed: the installation fails instead of reporting a cut file installed. The file is smaller
// than the file's buffer, so that every write into it succeeds.
TEST_F(PackageInstallTest, BytesTheDiskRefusesFailTheInstallation) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kInstalled = 1;
    constexpr int kFailed = 2;
    writePackageOf({{.name = "filler.bin", .content = std::string(8 << 10, 'x')}});
    EXPECT_EXIT(
        {
            limitFileSize(1 << 10);
            ::_exit(install() ? kInstalled : kFailed);
        },
        ::testing::ExitedWithCode(kFailed), "");
}

// A file whose folders the package does not list is written with every missing level made.
TEST_F(PackageInstallTest, FileBelowTwoMissingFoldersIsInstalledWithThem) {
    writePackageOf({{.name = "a/b/c.txt", .content = "deep"}});
    ASSERT_TRUE(install());
    std::ifstream in(installFolder() / "a" / "b" / "c.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "deep");
}

class HostilePackageTest : public PackageInstallTest,
                           public ::testing::WithParamInterface<HostileArchive> {};

// Whatever a package holds, nothing is written outside the install folder, no link there leads
// out, and a refused package leaves none of its links behind. The macOS layout makes links of
// link entries; the Windows layout writes them as plain files.
TEST_P(HostilePackageTest, WritesAndLinksNothingOutside) {
    machine_.builder().systemFreeBytes(kHostileFreeBytes).save();
    fs::create_directories(dataFolder() / "outside-folder");
    writePackageOf(GetParam().entries(workFolder()), GetParam().damage);
    const bool installed = install();
    const Refusal refusal = GetParam().refusal;
#ifdef KESTRO_FLAVOUR_WINDOWS
    if (refusal != Refusal::WhenLinksAreMade) {
        EXPECT_EQ(installed, refusal == Refusal::Never || refusal == Refusal::WhenPathsAreShort);
    }
#else
    EXPECT_EQ(installed, refusal == Refusal::Never || refusal == Refusal::OnWindows ||
                             refusal == Refusal::WhenPathsAreShort);
#endif
    if (!GetParam().loneFile.empty()) {
        EXPECT_EQ(filesIn(installFolder()),
                  installed ? std::vector<fs::path>{installFolder() / GetParam().loneFile}
                            : std::vector<fs::path>{});
    }
    EXPECT_EQ(escapedFiles({machine_.root().parent_path(), workFolder()}, installFolder()),
              std::vector<fs::path>{});
    EXPECT_EQ(linksLeadingOut(installFolder()), std::vector<fs::path>{});
    if (!installed) {
        EXPECT_EQ(linksIn(installFolder()), std::vector<fs::path>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, HostilePackageTest,
                         ::testing::ValuesIn(hostileArchives(kLayoutPrefix.size())),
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
