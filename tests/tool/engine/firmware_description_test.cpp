// The firmware description of a package and the rule that decides a dongle's firmware upgrade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "firmware_description.h"
#include "kestro_test/temporary_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(FirmwareDescription, VersionPartsAreTakenAtTheDots) {
    struct Case {
        const char* text;
        // How many parts are asked for: "12.34" is complete with 2, while "1.0.2" with 4 is not. A
        // fifth part, as in "1.0.2.9.7", is ignored.
        int count;
        bool complete;
        std::array<uint32_t, 4> numbers;
    };
    const Case cases[] = {
        {"1.0.2.9", 4, true, {1, 0, 2, 9}}, {"1.0.2.9.7", 4, true, {1, 0, 2, 9}},
        {"1.0.2", 4, false, {1, 0, 2, 0}},  {"1.0.2.", 4, false, {1, 0, 0, 0}},
        {"1.x.2.9", 4, true, {1, 0, 2, 9}}, {".1.2.3", 4, false, {0, 0, 0, 0}},
        {"", 4, false, {0, 0, 0, 0}},       {"12.34", 2, true, {12, 34, 0, 0}},
    };
    for (const Case& entry : cases) {
        // Zeroed anew for each case, so a part the parser leaves unwritten compares as 0 and not
        // as the previous case's number.
        std::array<uint32_t, 4> numbers{};
        EXPECT_EQ(parseFirmwareVersion(QLatin1String(entry.text), entry.count, numbers.data()),
                  entry.complete)
            << entry.text;
        // Checked after a false result too: "1.0.2" is incomplete, yet its 1, 0 and 2 are expected
        // in place.
        EXPECT_EQ(numbers, entry.numbers) << entry.text;
    }
}

TEST(FirmwareDescription, UpgradeRule) {
    struct Case {
        const char* device;
        const char* package;
        bool upgrade;
    };
    const Case cases[] = {
        {"1.0.2.8", "1.0.2.9", true},   {"1.0.2.9", "1.0.2.9", false},
        {"1.0.3.0", "1.0.2.9", false},  {"1.1.0.0", "1.0.9.9", false},
        {"1.0.2.9", "1.1.0.0", true},   {"99.0.0.1", "1.0.0.0", true},
        {"1.0.0.0", "99.1.2.3", false}, {"99.0.0.1", "99.0.0.2", false},
        {"2.0.0.0", "1.9.9.9", false},  {"1.9.9.9", "2.0.0.0", false},
        {"1.0.2", "1.0.2.9", false},    {"1.0.2.8", "", false},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(isNeedUpgradeFirmware(QLatin1String(entry.device), QLatin1String(entry.package)),
                  entry.upgrade)
            << entry.device << " -> " << entry.package;
    }
}

TEST(FirmwareDescription, ReadsTheKeysOfItsInfoSection) {
    kestro::test::TemporaryFolder folder;
    const fs::path file = folder.path() / "VX20.ini";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read. The times all differ, so a value stored in the wrong field shows.
    std::ofstream(file) << "[info]\nversion=1.0.2.9\nupdateTime=40\nupdateUsbAppTime=60\n"
                           "updateUsbAppFwTime=90\nupdateRunAppTime=61\nupdateRunAppFwTime=91\n"
                           "other=5\n";
    CKestroZiveIniInfo info;
    // A leftover value that the read must replace with 40.
    info.updateTime = 7;
    ASSERT_TRUE(readKestroZiveIniFile(QString::fromStdString(file.string()), info));
    EXPECT_EQ(info.qsVersion, QStringLiteral("1.0.2.9"));
    EXPECT_EQ(info.version, (std::array<int32_t, 4>{1, 0, 2, 9}));
    EXPECT_EQ(info.updateTime, 40);
    EXPECT_EQ(info.updateUsbAppTime, 60);
    EXPECT_EQ(info.updateUsbAppFwTime, 90);
    EXPECT_EQ(info.updateRunAppTime, 61);
    EXPECT_EQ(info.updateRunAppFwTime, 91);

    // Opening truncates the file, so the time keys are gone; the reused info must drop its 40 to
    // 0.
    std::ofstream(file) << "[info]\nversion=2.1\n";
    ASSERT_TRUE(readKestroZiveIniFile(QString::fromStdString(file.string()), info));
    EXPECT_EQ(info.version, (std::array<int32_t, 4>{2, 1, 0, 0}));
    EXPECT_EQ(info.updateTime, 0);

    EXPECT_FALSE(
        readKestroZiveIniFile(QString::fromStdString((folder.path() / "no.ini").string()), info));
    // A failed read also clears the "2.1" left by the read before.
    EXPECT_TRUE(info.qsVersion.isEmpty());
}

}  // namespace
