// Command 3 on packages written straight into the data folder: the application's files with
// their links, modes and dates in this build's layout, and hostile or damaged archives that are
// refused without anything written outside the install folder.
#include <sys/stat.h>

#include <QDateTime>
#include <ctime>
#include <fstream>
#include <iterator>

#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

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

    // The package of this build's layout holding `entries` as the application's files.
    void writePackageOf(const std::vector<ZipEntry>& entries) {
#ifdef KESTRO_FLAVOUR_WINDOWS
        std::vector<ZipEntry> prefixed;
        for (ZipEntry entry : entries) {
            entry.name = "kestroZra/" + entry.name;
            prefixed.push_back(std::move(entry));
        }
        writeZip(packageFile(), prefixed);
#else
        const fs::path nested = workFolder() / "nested.zip";
        writeZip(nested, entries);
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

TEST_F(PackageInstallTest, SetIdAndStickyBitsAreNotRestored) {
    writePackageOf({{.name = "Orbalo.app/", .mode = 0755},
                    {.name = "Orbalo.app/Contents/", .mode = 0755},
                    {.name = "Orbalo.app/Contents/MacOS/", .mode = 0755},
                    {.name = "Orbalo.app/Contents/MacOS/Orbalo", .content = "x", .mode = 06755},
                    {.name = "Orbalo.app/Contents/MacOS/helper", .content = "y", .mode = 01777}});
    ASSERT_TRUE(install());
    const fs::path folder = installFolder() / "Orbalo.app" / "Contents" / "MacOS";
    EXPECT_EQ(fs::status(folder / "Orbalo").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder / "helper").permissions(), fs::perms(0777));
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

struct HostileCase {
    const char* name;
    // The entries of the application's files; `outside` names a folder outside the install
    // folder that an absolute entry may aim at.
    std::function<std::vector<ZipEntry>(const fs::path& outside)> entries;
};

class HostilePackageTest : public PackageInstallTest,
                           public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePackageTest, IsRefusedWithNothingWrittenOutside) {
    fs::create_directories(dataFolder() / "outside-folder");
    writePackageOf(GetParam().entries(workFolder()));
    EXPECT_FALSE(install());
    EXPECT_EQ(escapedFiles(), std::vector<fs::path>{});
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
        {"BackslashParentFolder",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "..\\escape.txt", .content = "out"}};
         }},
        {"AbsoluteName",
         [](const fs::path& outside) {
             return std::vector<ZipEntry>{
                 {.name = (outside / "escape-absolute.txt").string(), .content = "out"}};
         }},
        {"DriveLetterName",
         [](const fs::path&) {
             return std::vector<ZipEntry>{{.name = "C:/escape.txt", .content = "out"}};
         }},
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
