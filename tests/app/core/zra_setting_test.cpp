// The settings store and its database on the dongle volume, on a simulated machine with a
// KestroZive dongle whose volume holds the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <fstream>
#include <functional>
#include <optional>

#include "core/settings_lock_device.h"
#include "core/zra_setting.h"
#include "core/zra_setting_format.h"
#include "kestro/machine/current_machine.h"
#include "kestro_test/temporary_machine.h"
#include "qt_test_application.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::Shape;

// With model 4 the store opens the database on the volume; with model 7 it leaves an existing one
// alone, as NoDatabaseTest shows.
constexpr int kKestroZiveModel = 4;
constexpr int kKestroOneModel = 7;
// A run from the dongle. The hard disk case near the end has the two flags the other way round,
// {0, true, false}, and there the database is not opened.
constexpr ZraRunFacts kFromDongle{kKestroZiveModel, false, true};

// The dongle's side of the lock, recording what it was sent.
class RecordingLockDevice : public SettingsLockDevice {
  public:
    // Tests clear this before handing over the device, to play a dongle that cannot keep the lock.
    bool supportsGeneralData = true;
    // Counts the calls, so a test can tell a state that was not sent from one that was sent twice.
    int sends = 0;
    bool lastOn = false;
    QString lastPassword;

    bool isSupportGeneralDataCMD() const override { return supportsGeneralData; }
    // Leaves the password as it came, although the reference would allow changing it, and reports
    // success each time.
    bool setWifiSettingProtectionStateToDevice(bool on, QString& password) override {
        ++sends;
        lastOn = on;
        lastPassword = password;
        return true;
    }
};

// The rows of a settings database as a test sees them, through a connection of its own.
class DatabaseFile {
  public:
    // The connection name of its own keeps this apart from the store's connection, so a test can
    // look into the file while the store has it open. SQLite creates a missing file but not a
    // missing folder.
    explicit DatabaseFile(const fs::path& path) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        database_.setDatabaseName(QString::fromStdString(path.string()));
        open_ = database_.open();
    }
    ~DatabaseFile() {
        database_.close();
        // The member has to let go of the connection before removeDatabase; otherwise Qt warns
        // that the connection is still in use. The queries are local to run() and values(), so
        // they are gone by now.
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
    }

    bool run(const QString& statement) {
        QSqlQuery query(database_);
        return open_ && query.exec(statement);
    }

    // The first column of every row of `statement`.
    QStringList values(const QString& statement) {
        // A file that cannot be opened or a failing statement gives an empty list, just like a
        // table without rows. Callers compare with a list of one entry, so a failure cannot pass
        // as a match.
        QSqlQuery query(database_);
        QStringList found;
        if (open_ && query.exec(statement)) {
            while (query.next()) {
                // toString() gives an empty text for NULL as well as for '', so NULL gets a text
                // of its own to keep the two apart.
                found << (query.value(0).isNull() ? QStringLiteral("<null>")
                                                  : query.value(0).toString());
            }
        }
        return found;
    }

  private:
    // Shared by all objects of this class, so only one may exist at a time: adding a connection
    // under a name in use replaces the earlier one. The helpers below therefore keep theirs in a
    // local scope.
    static inline const QString kConnection = QStringLiteral("test-fixture");
    QSqlDatabase database_;
    bool open_ = false;
};

class ZraSettingTest : public testing::Test {
  protected:
    // Builds a machine with a single dongle, whose only volume is therefore the front one, and
    // moves the process into the program's folder there. The tests hand the store run facts but no
    // path.
    void SetUp() override {
        kestro::test::ensureQtApplication();
        machine_.builder().add(Shape::KestroEmeaVx20, {.drive = "E:", .volume = "KESTROZIVE"});
        const auto& machine = machine_.builder().save();
        volume_ = machine.volumeFolder(machine.volumes().front());
        // The program runs from its folder on the dongle volume.
        const fs::path programFolder = volume_ / "tarpex.app" / "Contents" / "MacOS";
        fs::create_directories(programFolder);
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown.
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(programFolder.string()));
    }

    // Runs before the members are destroyed, so the process has left the simulated volume when
    // machine_ goes.
    void TearDown() override { QDir::setCurrent(previousFolder_); }

    fs::path configurationFolder() const { return volume_ / ".Configure"; }
    fs::path databasePath() const { return configurationFolder() / zra_setting::kFileName; }

    // A database with the table as an older program left it, plus `statements`.
    void writeDatabase(const QStringList& statements) {
        // The folder has to exist before the connection is opened, because SQLite does not create
        // it.
        fs::create_directories(configurationFolder());
        DatabaseFile file(databasePath());
        for (const QString& statement : statements) {
            // A fatal assertion returns only from this helper, which is why the tests wrap the
            // call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(file.run(statement)) << statement.toStdString();
        }
    }

    // Returns the column for every row with the marker, so comparing with a list of one entry also
    // proves that there is exactly one such row. The column name is put into the text because SQL
    // cannot bind names.
    QStringList markerRowValue(const char* column) {
        DatabaseFile file(databasePath());
        return file.values(QStringLiteral("SELECT %1 FROM zraSetting WHERE ZRAProtection = '%2'")
                               .arg(QLatin1String(column), QLatin1String(zra_setting::kMarker)));
    }

    QString markerText() const { return QLatin1String(zra_setting::kMarker); }

    kestro::test::TemporaryMachine machine_;
    fs::path volume_;
    QString previousFolder_;
};

TEST_F(ZraSettingTest, WithoutDatabaseTheLockIsOffAndNothingIsCreated) {
    CZRASetting setting(kFromDongle);
    EXPECT_FALSE(setting.isUsbDbOpen());
    EXPECT_FALSE(setting.getKestroZiveProtectionSwitch());
    EXPECT_TRUE(setting.getKestroZiveProtectionPassword().isEmpty());
    EXPECT_FALSE(fs::exists(databasePath()));
    // Looking for the database must not leave even its folder behind on the volume.
    EXPECT_FALSE(fs::exists(configurationFolder()));
}

// The program's store is the one main built: one database connection for the run.
TEST_F(ZraSettingTest, TheInstanceIsTheStoreBuiltFirst) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase(
        {"CREATE TABLE zraSetting (ZRAProtection varchar(20), kestroProtectionSwitch "
         "int, kestroProtectionPassword char(256))",
         QStringLiteral("INSERT INTO zraSetting VALUES('%1', 1, 'secret')").arg(markerText())}));
    {
        // The inner scope ends this store's life, so that the calls after it meet a program
        // without a built store.
        CZRASetting built(kFromDongle);
        EXPECT_EQ(CZRASetting::getInstance(), &built);
        EXPECT_TRUE(CZRASetting::getInstance()->isUsbDbOpen());
        EXPECT_EQ(CZRASetting::getInstance()->getKestroZiveProtectionPassword(),
                  QStringLiteral("secret"));
    }
    // None built: one is made from what the binding learned (no library here: the program
    // counts as started from a hard disk, without the database), and kept.
    CZRASetting* const made = CZRASetting::getInstance();
    ASSERT_NE(made, nullptr);
    // The second call has to return the same address, so the store made on demand is kept and not
    // made anew.
    EXPECT_EQ(CZRASetting::getInstance(), made);
    EXPECT_TRUE(made->isAppFromHDD());
    EXPECT_FALSE(made->isUsbDbOpen());
}

// The foreign row comes first and has the switch at 0, so a store that simply read the first row
// would report an unlocked state and the wrong password.
TEST_F(ZraSettingTest, ReadsTheLockOfTheMarkerRow) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase(
        {"CREATE TABLE zraSetting (ZRAProtection varchar(20), kestroProtectionSwitch "
         "int, kestroProtectionPassword char(256))",
         "INSERT INTO zraSetting VALUES('other', 0, 'not this one')",
         QStringLiteral("INSERT INTO zraSetting VALUES('%1', 1, 'secret')").arg(markerText())}));
    CZRASetting setting(kFromDongle);
    EXPECT_TRUE(setting.isUsbDbOpen());
    EXPECT_TRUE(setting.getKestroZiveProtectionSwitch());
    EXPECT_EQ(setting.getKestroZiveProtectionPassword(), QStringLiteral("secret"));
}

TEST_F(ZraSettingTest, AddsMissingValueColumnsAndKeepsAnExistingPassword) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase(
        {"CREATE TABLE zraSetting (ZRAProtection varchar(20), kestroProtectionPassword "
         "char(256))",
         QStringLiteral("INSERT INTO zraSetting VALUES('%1', 'kept')").arg(markerText())}));
    CZRASetting setting(kFromDongle);
    EXPECT_FALSE(setting.getKestroZiveProtectionSwitch());
    EXPECT_EQ(setting.getKestroZiveProtectionPassword(), QStringLiteral("kept"));
    // Read over a second connection while the store is still open, so the added column and its 0
    // must already be committed to the file.
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{"0"});
    EXPECT_EQ(markerRowValue(zra_setting::kPasswordColumn), QStringList{"kept"});
}

TEST_F(ZraSettingTest, RepairsATableWithTheKeyColumnAlone) {
    ASSERT_NO_FATAL_FAILURE(
        writeDatabase({"CREATE TABLE zraSetting (ZRAProtection varchar(20))",
                       QStringLiteral("INSERT INTO zraSetting VALUES('%1')").arg(markerText())}));
    CZRASetting setting(kFromDongle);
    EXPECT_TRUE(setting.isUsbDbOpen());
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{"0"});
    // The added password is an empty text and not NULL, which would show up here as "<null>".
    EXPECT_EQ(markerRowValue(zra_setting::kPasswordColumn), QStringList{""});
}

// What the database held before the program started, when it holds no marker row.
struct ForeignContent {
    const char* description;
    // A function and not a list of statements, because some cases write raw bytes or damage a
    // finished file.
    std::function<void(const fs::path&)> write;
};

// GoogleTest finds this by argument-dependent lookup and shows the description in its messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const ForeignContent& c, std::ostream* os) {
    *os << c.description;
}

class ForeignDatabaseTest : public ZraSettingTest,
                            public testing::WithParamInterface<ForeignContent> {};

TEST_P(ForeignDatabaseTest, IsReplacedByAFreshUnlockedTable) {
    fs::create_directories(configurationFolder());
    GetParam().write(databasePath());
    {
        // The store is destroyed before the file is examined, so the checks below see what it left
        // behind.
        CZRASetting setting(kFromDongle);
        EXPECT_TRUE(setting.isUsbDbOpen());
        EXPECT_FALSE(setting.getKestroZiveProtectionSwitch());
        EXPECT_TRUE(setting.getKestroZiveProtectionPassword().isEmpty());
    }
    DatabaseFile file(databasePath());
    // Reads the key of every row, not just the marker's, so a leftover such as 'someone' would
    // make the list longer and fail.
    EXPECT_EQ(file.values(QStringLiteral("SELECT ZRAProtection FROM zraSetting")),
              QStringList{markerText()});
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{"0"});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file on
// return. An empty text still creates the file, with length zero.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The connection is closed on return, which the damaged header case relies on before it overwrites
// the start of the file.
void writeTable(const fs::path& path, const QStringList& statements) {
    DatabaseFile file(path);
    for (const QString& statement : statements) {
        file.run(statement);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ForeignDatabaseTest,
    testing::Values(
        ForeignContent{"rows without the marker",
                       [](const fs::path& path) {
                           // The foreign row has its switch at 1, so the test would notice if the
                           // old lock were carried over into the fresh table.
                           writeTable(path, {"CREATE TABLE zraSetting (ZRAProtection varchar(20), "
                                             "kestroProtectionSwitch int)",
                                             "INSERT INTO zraSetting VALUES('someone', 1)"});
                       }},
        ForeignContent{"an empty table",
                       [](const fs::path& path) {
                           // The table and its key column are right, and only the row is missing.
                           writeTable(path,
                                      {"CREATE TABLE zraSetting (ZRAProtection varchar(20))"});
                       }},
        ForeignContent{"another program's table",
                       [](const fs::path& path) {
                           writeTable(path, {"CREATE TABLE notes (text varchar(20))",
                                             "INSERT INTO notes VALUES('hello')"});
                       }},
        ForeignContent{"an empty file", [](const fs::path& path) { writeBytes(path, ""); }},
        ForeignContent{"a file that is no database",
                       [](const fs::path& path) {
                           // At 4113 bytes this is longer than SQLite's 100-byte header, so it is
                           // turned down for its content and not for being too short.
                           writeBytes(path, std::string(4096, '\x5a') + "not sqlite at all");
                       }},
        ForeignContent{"a damaged database header", [](const fs::path& path) {
                           writeTable(path,
                                      {"CREATE TABLE zraSetting (ZRAProtection varchar(20))"});
                           // Opening with both in and out keeps the content; out alone would
                           // truncate the file. Only the start is damaged, and the rest remains a
                           // valid database.
                           std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                           file.write("garbage garbage!", 16);  // the 16-byte SQLite magic
                       }}));

TEST_F(ZraSettingTest, TheLockPersistsAcrossRunsAsBoundValues) {
    ASSERT_NO_FATAL_FAILURE(
        writeDatabase({"CREATE TABLE zraSetting (ZRAProtection varchar(20))",
                       QStringLiteral("INSERT INTO zraSetting VALUES('%1')").arg(markerText())}));
    // Quotes and SQL words in a password are data, never part of a statement.
    const QString password = QStringLiteral("O'Brien'); DROP TABLE zraSetting; --");
    {
        // This store goes out of scope before the next one is built, so the second can know the
        // lock only from the file.
        CZRASetting setting(kFromDongle);
        setting.setKestroZiveProtectionState(true, password);
    }
    CZRASetting nextRun(kFromDongle);
    EXPECT_TRUE(nextRun.getKestroZiveProtectionSwitch());
    EXPECT_EQ(nextRun.getKestroZiveProtectionPassword(), password);
}

TEST_F(ZraSettingTest, TheSameStateTwiceIsSentAndWrittenOnce) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase(
        {"CREATE TABLE zraSetting (ZRAProtection varchar(20), kestroProtectionSwitch "
         "int, kestroProtectionPassword char(256))",
         QStringLiteral("INSERT INTO zraSetting VALUES('%1', 0, '')").arg(markerText())}));
    // Declared before the store and so destroyed after it, because the store is given only its
    // address.
    RecordingLockDevice device;
    CZRASetting setting(kFromDongle);
    ASSERT_TRUE(setting.isUsbDbOpen());
    setting.setLockDevice(&device);
    setting.setKestroZiveProtectionState(true, QStringLiteral("pw"));
    EXPECT_EQ(device.sends, 1);
    EXPECT_TRUE(device.lastOn);
    EXPECT_EQ(device.lastPassword, QStringLiteral("pw"));
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{QStringLiteral("1")});
    EXPECT_EQ(markerRowValue(zra_setting::kPasswordColumn), QStringList{QStringLiteral("pw")});

    // The row changed behind the store's back: the same state again neither sends nor writes.
    ASSERT_TRUE(DatabaseFile(databasePath())
                    .run(QStringLiteral("UPDATE zraSetting SET kestroProtectionSwitch = 7, "
                                        "kestroProtectionPassword = 'elsewhere'")));
    // The store compares with the state in its memory, not with the file. It holds (on, "pw")
    // already, so the foreign 7 and 'elsewhere' stay in the row and the send count stays at 1.
    setting.setKestroZiveProtectionState(true, QStringLiteral("pw"));
    EXPECT_EQ(device.sends, 1);
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{QStringLiteral("7")});
    EXPECT_EQ(markerRowValue(zra_setting::kPasswordColumn),
              QStringList{QStringLiteral("elsewhere")});

    // Switching off is a change, so it is sent and written again, which replaces the foreign 7
    // with 0.
    setting.setKestroZiveProtectionState(false, QString());
    EXPECT_EQ(device.sends, 2);
    EXPECT_FALSE(setting.getKestroZiveProtectionSwitch());
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{QStringLiteral("0")});
    // No password text: empty or none.
    const QStringList password = markerRowValue(zra_setting::kPasswordColumn);
    // Fatal, because front() below must not be called on an empty list.
    ASSERT_EQ(password.size(), 1);
    EXPECT_TRUE(password.front().isEmpty() || password.front() == QStringLiteral("<null>"))
        << password.front().toStdString();
}

TEST_F(ZraSettingTest, ADongleWithoutGeneralDataIsNotSentTheLock) {
    RecordingLockDevice device;
    device.supportsGeneralData = false;
    CZRASetting setting(kFromDongle);
    setting.setLockDevice(&device);
    setting.setKestroZiveProtectionState(true, QStringLiteral("pw"));
    EXPECT_EQ(device.sends, 0);
    // The new state holds in memory even though it went neither to the dongle nor to a database,
    // since none exists here.
    EXPECT_TRUE(setting.getKestroZiveProtectionSwitch());
}

TEST_F(ZraSettingTest, RestartCreatesTheDatabaseWithTheLockInMemory) {
    fs::create_directories(configurationFolder());
    CZRASetting setting(kFromDongle);
    setting.setKestroZiveProtectionState(true, QStringLiteral("pw"));
    // Setting the lock does not create the file; only the restart that follows does, and it writes
    // the lock held in memory instead of a fresh unlocked row.
    ASSERT_FALSE(fs::exists(databasePath()));
    setting.restartUsbDbSetting();
    EXPECT_TRUE(setting.isUsbDbOpen());
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{"1"});
    EXPECT_EQ(markerRowValue(zra_setting::kPasswordColumn), QStringList{"pw"});
}

TEST_F(ZraSettingTest, TakingTheLockFromTheDongleRemovesTheDatabase) {
    ASSERT_NO_FATAL_FAILURE(
        writeDatabase({"CREATE TABLE zraSetting (ZRAProtection varchar(20))",
                       QStringLiteral("INSERT INTO zraSetting VALUES('%1')").arg(markerText())}));
    CZRASetting setting(kFromDongle);
    ASSERT_TRUE(setting.isUsbDbOpen());
    // Once the dongle keeps the lock, the database is closed and its file deleted, while the
    // folder stays. The lock in memory is the one passed in, not what the database held.
    setting.updateWifiSettingProtectionStateFromDevice(true, QStringLiteral("from dongle"));
    EXPECT_FALSE(setting.isUsbDbOpen());
    EXPECT_FALSE(fs::exists(databasePath()));
    EXPECT_TRUE(fs::is_directory(configurationFolder()));
    EXPECT_TRUE(setting.getKestroZiveProtectionSwitch());
    EXPECT_EQ(setting.getKestroZiveProtectionPassword(), QStringLiteral("from dongle"));
    // With the lock off, the password handed over is dropped, so the earlier "from dongle" is
    // cleared and not replaced by "ignored".
    setting.updateWifiSettingProtectionStateFromDevice(false, QStringLiteral("ignored"));
    EXPECT_TRUE(setting.getKestroZiveProtectionPassword().isEmpty());
}

TEST_F(ZraSettingTest, RemovingANeverOpenedDatabaseKeepsItsFile) {
    ASSERT_NO_FATAL_FAILURE(writeDatabase({"CREATE TABLE zraSetting (ZRAProtection varchar(20))"}));
    // With model 7 the store does not open the database, and removeUsbDb must then not delete a
    // file that this store never used.
    CZRASetting setting({kKestroOneModel, false, true});
    setting.removeUsbDb();
    EXPECT_TRUE(fs::exists(databasePath()));
}

struct NoDatabaseCase {
    const char* description;
    ZraRunFacts facts;
};

void PrintTo(const NoDatabaseCase& c, std::ostream* os) {
    *os << c.description;
}

class NoDatabaseTest : public ZraSettingTest, public testing::WithParamInterface<NoDatabaseCase> {};

TEST_P(NoDatabaseTest, LeavesAnExistingDatabaseAlone) {
    // The file says locked, so the store's answer "off" below proves that the row was not read.
    ASSERT_NO_FATAL_FAILURE(writeDatabase(
        {"CREATE TABLE zraSetting (ZRAProtection varchar(20), kestroProtectionSwitch int)",
         QStringLiteral("INSERT INTO zraSetting VALUES('%1', 1)").arg(markerText())}));
    CZRASetting setting(GetParam().facts);
    EXPECT_FALSE(setting.isUsbDbOpen());
    EXPECT_FALSE(setting.getKestroZiveProtectionSwitch());
    // Restarting, which creates or opens the database in a run from the dongle, must not get round
    // the run facts. The row still holds 1 afterwards.
    setting.restartUsbDbSetting();
    EXPECT_FALSE(setting.isUsbDbOpen());
    EXPECT_EQ(markerRowValue(zra_setting::kSwitchColumn), QStringList{"1"});
}

// Either fact is enough on its own: another model started from its dongle, or a start from a hard
// disk.
INSTANTIATE_TEST_SUITE_P(Starts, NoDatabaseTest,
                         testing::Values(NoDatabaseCase{"KestroOne",
                                                        {kKestroOneModel, false, true}},
                                         NoDatabaseCase{"hard disk", {0, true, false}}));

TEST_F(ZraSettingTest, TestModeFollowsTheMarkerInTheHomeFolder) {
    const fs::path home = kestro::machine::currentMachine()->homeFolder();
    EXPECT_FALSE(CZRASetting(kFromDongle).getIsTestMode());
    // The marker may be a folder or, as checked further down, an empty file, so its existence
    // alone counts. Each check builds a new store after the change and does not rely on when a
    // store looks for it.
    fs::create_directories(home / "velmotest");
    EXPECT_TRUE(CZRASetting(kFromDongle).getIsTestMode());
    fs::remove(home / "velmotest");
    std::ofstream(home / "velmotest") << "";
    EXPECT_TRUE(CZRASetting(kFromDongle).getIsTestMode());
}

TEST_F(ZraSettingTest, KeepsTheProgramVersion) {
    CZRASetting setting(kFromDongle);
    // The expected version is written out here, so it has to be changed together with the
    // program's. The inner parentheses keep the commas of the template arguments and the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(setting.getAppVersion(), (std::array<quint32, 4>{4, 0, 2, 49428}));
}

}  // namespace
