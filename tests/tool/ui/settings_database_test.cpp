// The per-dongle settings databases of dongles whose firmware cannot keep the settings lock,
// read back the way the main program reads them.
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/zra_setting_database.h"
#include "core/zra_setting_format.h"
#include "dongle_list_fixture.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;
using namespace zra_setting;

// The two versions are neighbours, so the tests hold the exact step at which a dongle of the first
// generation starts to keep the lock itself.
constexpr dongle::FirmwareVersion kWithoutLockSupport{1, 0, 0, 8};
constexpr dongle::FirmwareVersion kWithLockSupport{1, 0, 0, 9};

dongle::WifiSetup withVersion(dongle::FirmwareVersion version) {
    dongle::WifiSetup setup;
    setup.version = version;
    return setup;
}

// Each test prepares a stick's file, lets the window work on a device record, and compares the
// file with what the window reported. A record has to pass through scanned() before its password
// is read or set, because the choice between database and dongle depends on the model and version.
class SettingsDatabaseTest : public DongleListTest {
  protected:
    fs::path databaseFile(const std::string& drive) {
        return volume(drive) / ".Configure" / kFileName;
    }

    // A database as the main program leaves it: the marker row, and the lock when given.
    void writeDatabase(const std::string& drive, std::optional<std::pair<int, QString>> lock) {
        fs::create_directories(databaseFile(drive).parent_path());
        ZraSettingDatabase database(QString::fromStdString(databaseFile(drive).string()));
        // A fatal assertion leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(database.open("test"));
        if (lock) {
            database.writeColumn(kSwitchColumn, kSwitchColumnType, lock->first);
            database.writeColumn(kPasswordColumn, kPasswordColumnType, lock->second);
        }
    }

    // The lock as the main program reads it from the file; none when a column is missing.
    std::optional<std::pair<int, QString>> readDatabase(const std::string& drive) {
        ZraSettingDatabase database(QString::fromStdString(databaseFile(drive).string()),
                                    QStringLiteral("main-program"));
        // Reading must not create the file it is meant to check, so a missing database ends here
        // as nullopt.
        if (!database.open("test", ZraSettingDatabase::OpenMode::ExistingOnly)) {
            return std::nullopt;
        }
        const auto lockSwitch = database.readColumn(kSwitchColumn);
        const auto password = database.readColumn(kPasswordColumn);
        if (!lockSwitch || !password) {
            return std::nullopt;
        }
        // QString compares null and empty as equal, so an expected pair of 0 and QString() matches
        // whether the password column holds NULL or an empty text.
        return std::pair(lockSwitch->toInt(), password->toString());
    }

    KestroDeviceInfoTag scanned(const std::string& drive) {
        // The local variable hides the inherited device() function, hence the this-> in the call.
        KestroDeviceInfoTag device = this->device(drive);
        EXPECT_TRUE(window_->_getKestroModelAndVersion(device));
        return device;
    }
};

// The file starts with the marker row alone. Reading the password adds both lock columns with the
// switch at 0 and an empty password, and leaves the connection open in the record.
TEST_F(SettingsDatabaseTest, DatabaseWithoutLockColumnsGetsThemUnlocked) {
    plug(Shape::KestroEmeaVx10, "E", withVersion(kWithoutLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::nullopt));
    KestroDeviceInfoTag device = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(device));
    ASSERT_NE(device.database, nullptr);
    EXPECT_TRUE(device.database->isOpen());
    EXPECT_FALSE(device.bIsLocked);
    EXPECT_EQ(readDatabase("E"), std::pair(0, QString()));
}

// The database first holds a valid lock, then its marker is overwritten from outside. The lock
// under a foreign marker is not taken over: the switch goes from 1 to 0 and "Hidden12" is gone
// from both the record and the file.
TEST_F(SettingsDatabaseTest, ForeignMarkerIsReplacedByTheMarkerRow) {
    plug(Shape::KestroWwVx10, "E", withVersion(kWithoutLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(1, QStringLiteral("Hidden12"))));
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QLatin1String(kDriver), "raw");
        raw.setDatabaseName(QString::fromStdString(databaseFile("E").string()));
        ASSERT_TRUE(raw.open());
        // The query is a temporary that ends with this statement, so it no longer uses the
        // connection when close() runs.
        QSqlQuery(raw).exec(QStringLiteral("UPDATE zraSetting set ZRAProtection = 'other'"));
        raw.close();
    }
    // This has to follow the block above: Qt warns that a connection is still in use when it is
    // removed while a QSqlDatabase handle to it exists.
    QSqlDatabase::removeDatabase("raw");
    KestroDeviceInfoTag device = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(device));
    EXPECT_FALSE(device.bIsLocked);
    EXPECT_TRUE(device.password.isEmpty());
    EXPECT_EQ(readDatabase("E"), std::pair(0, QString()));
}

// Two dongles listed together keep a connection each; a lock change on the first still reaches
// its own file, and the main program reads it back as written (a quote included).
TEST_F(SettingsDatabaseTest, EachDongleKeepsItsOwnDatabase) {
    plug(Shape::KestroEmeaVx10, "E", withVersion(kWithoutLockSupport));
    plug(Shape::KestroLaVx10, "F", withVersion(kWithoutLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(1, QStringLiteral("First'Pw1"))));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("F", std::pair(0, QString())));
    KestroDeviceInfoTag first = scanned("E");
    KestroDeviceInfoTag second = scanned("F");
    // Both databases are opened before the first change, so a connection shared by the two dongles
    // would send the first dongle's change to the wrong file.
    ASSERT_TRUE(window_->_getKestroPassword(first));
    ASSERT_TRUE(window_->_getKestroPassword(second));
    EXPECT_TRUE(first.bIsLocked);
    EXPECT_EQ(first.password, QStringLiteral("First'Pw1"));
    EXPECT_FALSE(second.bIsLocked);

    first.password = QStringLiteral("It's'New1");
    // There is no separate switch to set: a password that is not empty locks the dongle. F
    // therefore goes from 0 with no password to 1 with "Second22".
    EXPECT_TRUE(window_->_setKestroPassword(first));
    second.password = QStringLiteral("Second22");
    EXPECT_TRUE(window_->_setKestroPassword(second));
    EXPECT_EQ(readDatabase("E"), std::pair(1, QStringLiteral("It's'New1")));
    EXPECT_EQ(readDatabase("F"), std::pair(1, QStringLiteral("Second22")));

    // An empty password means unlock, so the switch falls back to 0 and the old password is
    // cleared from the file.
    first.password.clear();
    EXPECT_TRUE(window_->_setKestroPassword(first));
    EXPECT_EQ(readDatabase("E"), std::pair(0, QString()));
}

// Only the folder exists beforehand. Reading the password creates the file with an unlocked entry,
// and a later change of the lock goes into that same file.
TEST_F(SettingsDatabaseTest, LockableDongleWithoutDatabaseGetsOne) {
    plug(Shape::KestroEmeaVx10, "E", withVersion(kWithoutLockSupport));
    fs::create_directories(databaseFile("E").parent_path());
    KestroDeviceInfoTag device = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(device));
    EXPECT_EQ(readDatabase("E"), std::pair(0, QString()));
    device.password = QStringLiteral("Locked99");
    EXPECT_TRUE(window_->_setKestroPassword(device));
    EXPECT_EQ(readDatabase("E"), std::pair(1, QStringLiteral("Locked99")));
}

// Firmware that keeps the lock takes it over from the database, which is then deleted.
TEST_F(SettingsDatabaseTest, LockMovesIntoDongleThatCanKeepIt) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroWwVx10, "E", withVersion(kWithLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(1, QStringLiteral("Moved123"))));
    KestroDeviceInfoTag device = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(device));
    EXPECT_EQ(device.database, nullptr);
    EXPECT_FALSE(fs::exists(databaseFile("E")));
    // The dongle keeps the lock as one text, the switch digit followed directly by the password: 1
    // and "Moved123" give "1Moved123".
    EXPECT_EQ(lockItem(*dongle), "1Moved123");
}

// A dongle that can take the lock but does not answer keeps its database.
TEST_F(SettingsDatabaseTest, DatabaseStaysWhenTheDongleDoesNotTakeTheLock) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroWwVx10, "E", withVersion(kWithLockSupport));
    dongle->wifi()->script(0x10, 0x10, {.action = dongle::ReplyRule::Action::Drop});
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(1, QStringLiteral("Stays123"))));
    KestroDeviceInfoTag device = scanned("E");
    // The failed transfer is reported as false, and the file must outlive it, since it is still
    // the only place that holds the lock.
    EXPECT_FALSE(window_->_getKestroPassword(device));
    EXPECT_EQ(readDatabase("E"), std::pair(1, QStringLiteral("Stays123")));
}

// Lockable dongles without a database path (a first-generation KestroOne with old firmware, a
// dongle whose model could not be read) stay listed; their lock changes fail and nothing is
// written anywhere, a temporary database included.
TEST_F(SettingsDatabaseTest, LockableDongleWithoutDatabasePathCannotChangeItsLock) {
    plug(Shape::KestroOneVx15, "", withVersion(kWithoutLockSupport));
    dongle::DongleFirmware* silent = plug(Shape::KestroEmeaVx10, "E");
    silent->wifi()->script(0x10, 0x01, {.action = dongle::ReplyRule::Action::Drop});
    // This dongle is plugged without a drive letter, so it cannot be looked up by drive and is
    // taken from the end of the list.
    KestroDeviceInfoTag kestroOne = listDevices().last();
    ASSERT_TRUE(window_->_getKestroModelAndVersion(kestroOne));
    KestroDeviceInfoTag unknown = device("E");
    EXPECT_FALSE(window_->_getKestroModelAndVersion(unknown));
    for (KestroDeviceInfoTag* device : {&kestroOne, &unknown}) {
        // Reading succeeds even without a database and leaves the pointer null. Only the attempt
        // to change the lock fails.
        EXPECT_TRUE(window_->_getKestroPassword(*device));
        EXPECT_EQ(device->database, nullptr);
        device->password = QStringLiteral("NotKept1");
        EXPECT_FALSE(window_->_setKestroPassword(*device));
    }
    EXPECT_FALSE(fs::exists(databaseFile("E")));
}

TEST_F(SettingsDatabaseTest, SecondGenerationDongleNeverGetsADatabase) {
    plug(Shape::KestroEmeaVx20, "E");
    // The folder is made ready so that a missing file shows a decision of the window and not just
    // the lack of a place to write.
    fs::create_directories(databaseFile("E").parent_path());
    KestroDeviceInfoTag device = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(device));
    EXPECT_EQ(device.database, nullptr);
    EXPECT_FALSE(fs::exists(databaseFile("E")));
}

// Copies of a record share one database object. removeUsbDb clears only the pointer it is given,
// so the copy still points to the object and finds it closed. The file itself stays on the stick.
TEST_F(SettingsDatabaseTest, RemovedConnectionIsClosedForEveryCopy) {
    plug(Shape::KestroEmeaVx10, "E", withVersion(kWithoutLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(0, QString())));
    KestroDeviceInfoTag device = scanned("E");
    ASSERT_TRUE(window_->_getKestroPassword(device));
    const KestroDeviceInfoTag copy = device;
    window_->removeUsbDb(device.database);
    EXPECT_EQ(device.database, nullptr);
    EXPECT_FALSE(copy.database->isOpen());
    EXPECT_TRUE(fs::exists(databaseFile("E")));
}

// On a write-protected stick the lock is read, a lock change fails, and no database is created
// or removed.
TEST_F(SettingsDatabaseTest, WriteProtectedStickKeepsItsDatabaseAsItIs) {
    plug(Shape::KestroEmeaVx10, "E", withVersion(kWithoutLockSupport));
    plug(Shape::KestroLaVx10, "F", withVersion(kWithoutLockSupport));
    ASSERT_NO_FATAL_FAILURE(writeDatabase("E", std::pair(1, QStringLiteral("Locked12"))));
    // The volumes become write-protected only after E has its database. F is left without one, to
    // show that none is created there.
    machine_.builder().volumeState("E:", true).volumeState("F:", true).save();

    KestroDeviceInfoTag locked = scanned("E");
    EXPECT_TRUE(window_->_getKestroPassword(locked));
    EXPECT_TRUE(locked.bIsLocked);
    EXPECT_EQ(locked.password, QStringLiteral("Locked12"));
    locked.password.clear();
    // Both the unlock and the explicit removal on the next line must leave the file alone. The
    // read that follows checks the two together, by finding the old lock unchanged.
    EXPECT_FALSE(window_->_setKestroPassword(locked));
    window_->_removeUsbDbFile(locked, QStringLiteral("E:\\.Configure\\zraSetting2.db"));
    EXPECT_EQ(readDatabase("E"), std::pair(1, QStringLiteral("Locked12")));

    KestroDeviceInfoTag fresh = scanned("F");
    // The result is left unchecked on purpose: what counts here is that no file appears on F.
    window_->_getKestroPassword(fresh);
    EXPECT_FALSE(fs::exists(databaseFile("F")));
}

}  // namespace
}  // namespace kestro::test
