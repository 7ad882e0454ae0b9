// The settings database as both programs open it: the main program's one connection that creates
// a missing file, and the update tool's connection per dongle that opens existing files only.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "core/zra_setting_database.h"
#include "core/zra_setting_format.h"
#include "kestro_test/temporary_machine.h"
#include "qt_test_application.h"

namespace {

namespace fs = std::filesystem;
using OpenMode = ZraSettingDatabase::OpenMode;

class ZraSettingDatabaseTest : public testing::Test {
  protected:
    void SetUp() override { kestro::test::ensureQtApplication(); }

    QString file(const char* name) const {
        return QString::fromStdString((folder_.path() / name).string());
    }

    kestro::test::TemporaryFolder folder_;
};

TEST_F(ZraSettingDatabaseTest, ExistingOnlyLeavesAMissingFileMissing) {
    ZraSettingDatabase database(file("zraSetting2.db"), QStringLiteral("dongle-E"));
    EXPECT_FALSE(database.open("test", OpenMode::ExistingOnly));
    EXPECT_FALSE(database.isOpen());
    EXPECT_FALSE(database.ensureOpen());
    EXPECT_FALSE(fs::exists(folder_.path() / "zraSetting2.db"));
}

// SQLite takes an empty name for a private temporary database, which keeps nothing.
TEST_F(ZraSettingDatabaseTest, EmptyPathIsNeverOpened) {
    for (const OpenMode mode : {OpenMode::CreateMissing, OpenMode::ExistingOnly}) {
        ZraSettingDatabase database(QString(), QStringLiteral("dongle-none"));
        EXPECT_FALSE(database.open("test", mode));
        EXPECT_FALSE(database.ensureOpen());
    }
}

// Two dongles listed together: each connection reaches its own file, whichever was opened last.
TEST_F(ZraSettingDatabaseTest, ConnectionsPerDongleKeepTheirOwnFiles) {
    const char* const names[] = {"e.db", "f.db"};
    {
        ZraSettingDatabase creator(file(names[0]));
        ASSERT_TRUE(creator.open("test"));
    }
    {
        ZraSettingDatabase creator(file(names[1]));
        ASSERT_TRUE(creator.open("test"));
    }
    ZraSettingDatabase first(file(names[0]), QStringLiteral("dongle-E"), QStringLiteral("E:\\"));
    ZraSettingDatabase second(file(names[1]), QStringLiteral("dongle-F"), QStringLiteral("F:\\"));
    ASSERT_TRUE(first.open("test", OpenMode::ExistingOnly));
    ASSERT_TRUE(second.open("test", OpenMode::ExistingOnly));
    first.writeColumn(zra_setting::kPasswordColumn, zra_setting::kPasswordColumnType,
                      QStringLiteral("it's E"));
    second.writeColumn(zra_setting::kPasswordColumn, zra_setting::kPasswordColumnType,
                       QStringLiteral("F's"));
    EXPECT_EQ(first.readColumn(zra_setting::kPasswordColumn)->toString(), QStringLiteral("it's E"));
    EXPECT_EQ(second.readColumn(zra_setting::kPasswordColumn)->toString(), QStringLiteral("F's"));
}

// An existing file without the marker row is repaired in place, whichever way it was opened.
TEST_F(ZraSettingDatabaseTest, ExistingFileWithoutMarkerIsRepaired) {
    {
        ZraSettingDatabase creator(file("foreign.db"));
        ASSERT_TRUE(creator.open("test"));
        ASSERT_TRUE(creator.updateColumn(zra_setting::kKeyColumn, QStringLiteral("other")));
    }
    ZraSettingDatabase database(file("foreign.db"), QStringLiteral("dongle-G"));
    ASSERT_TRUE(database.open("test", OpenMode::ExistingOnly));
    EXPECT_EQ(database.readColumn(zra_setting::kKeyColumn)->toString(),
              QLatin1String(zra_setting::kMarker));
}

}  // namespace
