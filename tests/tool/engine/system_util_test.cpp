// The update tool's system utilities: the rules as tables, the paths, language and attributes on
// a simulated machine.
#include <gtest/gtest.h>

#include <windows.h>

#include <QSet>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/platform_paths.h"
#include "kestro_test/temporary_machine.h"
#include "system_util.h"

namespace {

namespace fs = std::filesystem;

// Every test uses the instance getInstance returns, and the random name test calls it from four
// threads at once.
CSystemUtil& util() {
    return *CSystemUtil::getInstance();
}

TEST(MendorSystemUtil, VersionTextsGiveThreeNumbersOrNone) {
    const std::pair<const char*, std::array<uint32_t, 3>> cases[] = {
        {"V4.0.1", {4, 0, 1}},   {"v4.0.1", {4, 0, 1}},      {"4.0.1", {4, 0, 1}},
        {"4.0.1.23", {4, 0, 1}}, {"10.20.30", {10, 20, 30}}, {"4.0", {0, 0, 0}},
        {"04.0.1", {0, 0, 0}},   {"4.0.1a", {0, 0, 0}},      {"", {0, 0, 0}},
        {"vv4.0.1", {0, 0, 0}},  {".4.0.1", {0, 0, 0}},
    };
    for (const auto& [text, expected] : cases) {
        // Starts at 7, so a refused text passes only if the call really writes the zeros.
        uint32_t numbers[3] = {7, 7, 7};
        util().versionStrToNumbers(QLatin1String(text), numbers);
        EXPECT_EQ((std::array<uint32_t, 3>{numbers[0], numbers[1], numbers[2]}), expected) << text;
    }
}

// "Abc1" has all three classes but only four characters. The accented row reaches eight with five
// letters outside ASCII, while A, b and 1 supply the classes.
TEST(MendorSystemUtil, LockPasswordNeedsEightCharactersOfThreeClasses) {
    const std::pair<const char*, bool> cases[] = {
        {"Abcdefg1", true},  {"abcdefg1", false}, {"ABCDEFG1", false},
        {"Abcdefgh", false}, {"Abc1", false},     {"Ab1\u00e9\u00e9\u00e9\u00e9\u00e9", true},
        {"", false},         {"1234567aB", true},
    };
    for (const auto& [password, valid] : cases) {
        // Decoded as UTF-8 because each accented letter is two bytes: read as Latin-1, that
        // password would have 13 characters instead of 8.
        EXPECT_EQ(util().checkLockPasswordIsValid(QString::fromUtf8(password)), valid) << password;
    }
}

TEST(MendorSystemUtil, OrdinalsAndBigEndianNumbers) {
    const std::pair<uint32_t, const char*> ordinals[] = {
        {0, "0th"}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {22, "22th"}};
    for (const auto& [number, text] : ordinals) {
        EXPECT_EQ(util().getOrdinalNumberString(number), QLatin1String(text));
    }
    const uint8_t bytes[] = {0x00, 0x00, 0x07, 0xF0};
    // 0x07F0 is 7 * 256 + 240 = 2032. The 16-bit read starts at the third byte and so sees the
    // same value.
    EXPECT_EQ(CSystemUtil::readU32BE(bytes), 2032u);
    EXPECT_EQ(CSystemUtil::readU16BE(bytes + 2), 0x07F0);
    uint8_t written[4] = {};
    CSystemUtil::writeU32BE(0x01020304, written);
    EXPECT_EQ((std::array<uint8_t, 4>{written[0], written[1], written[2], written[3]}),
              (std::array<uint8_t, 4>{1, 2, 3, 4}));
    // Overwrites the first two bytes of the buffer; reading them back shows that writer and reader
    // agree on the byte order.
    CSystemUtil::writeU16BE(0xABCD, written);
    EXPECT_EQ(CSystemUtil::readU16BE(written), 0xABCD);
}

TEST(MendorSystemUtil, LockableTypesAreTheWifiAndKestroOneKinds) {
    EXPECT_FALSE(util().isLockableDeviceType(KestroDeviceType::USB));
    EXPECT_FALSE(util().isLockableDeviceType(KestroDeviceType::Kestro));
    EXPECT_TRUE(util().isLockableDeviceType(KestroDeviceType::KestroWW));
    EXPECT_TRUE(util().isLockableDeviceType(KestroDeviceType::KestroEMEA));
    EXPECT_TRUE(util().isLockableDeviceType(KestroDeviceType::KestroLA));
    EXPECT_TRUE(util().isLockableDeviceType(KestroDeviceType::KestroOne));
}

// Names made at once, from several threads, are all different: calls within one millisecond
// never share a seed.
TEST(MendorSystemUtil, RandomNamesMadeAtOnceDiffer) {
    constexpr int kThreads = 4;
    constexpr int kNamesEach = 50;
    std::array<std::vector<QString>, kThreads> names;
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        // `index` is captured by value because the loop goes on changing it. Each thread appends
        // only to its own list, so no lock is needed.
        threads.emplace_back([&names, index] {
            for (int count = 0; count < kNamesEach; ++count) {
                names[index].push_back(util().getRandomString(12));
            }
        });
    }
    // The lists may be read only after all threads have ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    QSet<QString> distinct;
    for (const auto& list : names) {
        for (const QString& name : list) {
            ASSERT_EQ(name.size(), 12);
            for (const QChar character : name) {
                // The limit of 128 is needed because isLetterOrNumber also accepts letters outside
                // ASCII.
                EXPECT_TRUE(character.isLetterOrNumber() && character.unicode() < 128);
            }
            distinct.insert(name);
        }
    }
    // A set drops duplicates, so it reaches 4 * 50 = 200 only when no name came twice.
    EXPECT_EQ(distinct.size(), kThreads * kNamesEach);
}

class MendorSystemUtilOnMachine : public testing::Test {
  protected:
    // Puts the file that getSystemLangID looks at into the simulated home folder, which may not
    // exist yet.
    void writeTestFile(const std::string& content) {
        const fs::path home = machine_.builder().machine().homeFolder();
        fs::create_directories(home);
        std::ofstream(home / "velmotest", std::ios::binary) << content;
    }

    kestro::test::TemporaryMachine machine_;
};

// A number in the file can win over the Windows language, as 85 does over 0x0409, even when it
// follows a line that is no number ("x\n50" gives 50). It is not always taken as it stands: "3"
// gives 1 here.
TEST_F(MendorSystemUtilOnMachine, TestFileLanguageOrTheWindowsInterfaceLanguage) {
    struct Case {
        // No value means no file at all, which differs from an empty file: the "" row still writes
        // one.
        std::optional<std::string> testFile;
        uint16_t windowsLanguage;
        int language;
    };
    const Case cases[] = {
        {"85\n", 0x0409, 85},
        {"85", 0x0409, 85},
        {"3", 0x0404, 1},
        {"", 0x0804, 0},
        {"x\n50", 0x0407, 50},
        {std::nullopt, 0x1004, 1},
        {std::nullopt, 0x0406, 101},
        {std::nullopt, 0x0413, 102},
        {std::nullopt, 0x0422, 5},
    };
    for (const Case& entry : cases) {
        machine_.builder().uiLanguage(entry.windowsLanguage).save();
        // The file of the row before has to go, or a row without a file would read it. With the
        // error code, a failed removal does not throw.
        std::error_code ignored;
        fs::remove(machine_.builder().machine().homeFolder() / "velmotest", ignored);
        if (entry.testFile) {
            writeTestFile(*entry.testFile);
        }
        EXPECT_EQ(util().getSystemLangID(), entry.language)
            << entry.testFile.value_or("<none>") << " " << std::hex << entry.windowsLanguage;
    }
}

TEST_F(MendorSystemUtilOnMachine, DownloadAndTemporaryFoldersAreTheMachines) {
    const QString download = util().getDownloadFolderPath();
    EXPECT_FALSE(download.contains(QLatin1Char('\\')));
    EXPECT_TRUE(download.endsWith(QLatin1String("/Velmo")));
    // The tool's path is turned into the host's before it is compared with the machine's folder.
    EXPECT_EQ(fs::path(platformPath(download).toStdString()),
              machine_.builder().machine().publicFolder() / "Velmo");
    EXPECT_EQ(util().getZraZipFilePath(), download + QLatin1String("/KestroUpgradeZra.zip"));
    EXPECT_EQ(util().getRunZipFilePath(), download + QLatin1String("/KestroUpgradeRun.zip"));
    EXPECT_EQ(util().getKestroOneZipFilePath(), download + QLatin1String("/KestroOneUpgrade.zip"));
    EXPECT_EQ(fs::path(platformPath(util().getTempPath()).toStdString()),
              machine_.builder().machine().tempFolder());

    // Neither "a" nor "b" was made beforehand, so createFolder must make the missing parents too.
    ASSERT_TRUE(util().createFolder(download + QLatin1String("/a/b")));
    EXPECT_TRUE(fs::is_directory(machine_.builder().machine().publicFolder() / "Velmo/a/b"));
}

TEST_F(MendorSystemUtilOnMachine, OnlyFoldersAreHidden) {
    const fs::path public_ = machine_.builder().machine().publicFolder();
    fs::create_directories(public_ / "Velmo/.Configure");
    std::ofstream(public_ / "Velmo/file.txt") << "x";
    const QString folder = util().getDownloadFolderPath();
    util().hideWindowsFile(folder + QLatin1String("/.Configure"));
    util().hideWindowsFile(folder + QLatin1String("/file.txt"));
    // Nothing is checked for the missing path; the call only has to return.
    util().hideWindowsFile(folder + QLatin1String("/missing"));
    EXPECT_NE(GetFileAttributesA((folder + QLatin1String("/.Configure")).toLatin1()) &
                  FILE_ATTRIBUTE_HIDDEN,
              0u);
    // For a path it cannot find, GetFileAttributesA returns a value with every bit set, so 0 here
    // also shows that the file was found.
    EXPECT_EQ(GetFileAttributesA((folder + QLatin1String("/file.txt")).toLatin1()) &
                  FILE_ATTRIBUTE_HIDDEN,
              0u);
}

}  // namespace
