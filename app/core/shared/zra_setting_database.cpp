/*
 * Keeps one SQLite connection to the settings file and works on the marker row of its table.
 * open() discards an earlier connection, connects, looks for the marker row and has the table
 * rebuilt when it is absent. The column methods build their SQL from the format header's names;
 * readOrAddColumn() and writeColumn() reopen a closed connection and add a missing column
 * themselves. readColumn(), addColumn(), updateColumn() and updateLock() use the connection as it
 * stands, so it must already be open.
 */
#include "core/zra_setting_database.h"

#include <QDebug>
#include <QFile>
#include <QSqlQuery>
#include <QUrl>

#include "core/shared_log_categories.h"
#include "core/zra_setting_format.h"

using namespace zra_setting;

namespace {

// Lists all keys without a filter, so that hasMarkerRow() can tell a table with no rows from one
// holding only other keys.
QString keyListStatement() {
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(QLatin1String(kKeyColumn), QLatin1String(kTable));
}

QString tableDropStatement() {
    return QStringLiteral("DROP TABLE %1").arg(QLatin1String(kTable));
}

QString tableCreationStatement() {
    return QStringLiteral("CREATE TABLE %1 (%2 varchar(20))")
        .arg(QLatin1String(kTable), QLatin1String(kKeyColumn));
}

// Names no columns, so it fits only a table that still has the key column alone, as createTable()
// has just made it.
QString markerInsertStatement() {
    return QStringLiteral("INSERT INTO %1 VALUES('%2')")
        .arg(QLatin1String(kTable), QLatin1String(kMarker));
}

// SQL cannot bind identifiers, so the column name goes into the text unquoted. Unquoted also
// matters for detection: SQLite reports an unknown bare name as an error, which readColumn() turns
// into none.
QString columnReadStatement(const char* column) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
        .arg(QLatin1String(column), QLatin1String(kTable), QLatin1String(kKeyColumn),
             QLatin1String(kMarker));
}

QString columnAdditionStatement(const char* column, const char* type) {
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3")
        .arg(QLatin1String(kTable), QLatin1String(column), QLatin1String(type));
}

// The placeholders stand for switch, password and key; updateLock() must bind in this order.
QString lockUpdateStatement() {
    return QStringLiteral("UPDATE %1 set %2 = ?, %3 = ? WHERE %4 = ?")
        .arg(QLatin1String(kTable), QLatin1String(kSwitchColumn), QLatin1String(kPasswordColumn),
             QLatin1String(kKeyColumn));
}

QString columnUpdateStatement(const char* column) {
    return QStringLiteral("UPDATE %1 set %2 = ? WHERE %3 = ?")
        .arg(QLatin1String(kTable), QLatin1String(column), QLatin1String(kKeyColumn));
}

}  // namespace

ZraSettingDatabase::ZraSettingDatabase(QString hostPath, QString connectionName, QString subject,
                                       bool writeProtected)
    : hostPath_(std::move(hostPath)),
      connectionName_(std::move(connectionName)),
      writeProtected_(writeProtected),
      subject_(std::move(subject)) {}

ZraSettingDatabase::~ZraSettingDatabase() {
    disconnect();
}

// An existing file only is asked of SQLite itself (its URI mode "rw"), so a file removed after a
// check is never created behind the caller's back.
bool ZraSettingDatabase::connect(OpenMode mode) {
    // The name must be free at this point, since Qt replaces a connection registered under the
    // same name; callers therefore run disconnect() first.
    database_ = QSqlDatabase::addDatabase(QLatin1String(kDriver), connectionName_);
    if (mode == OpenMode::ExistingOnly || writeProtected_) {
        // Without this option SQLite would take the whole "file:" text, query included, for a file
        // name.
        database_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // Full encoding keeps characters of the path from being read as URI syntax: a "?" in a
        // folder name becomes "%3F" and does not start the query. Write protection outranks the
        // mode and selects "ro".
        database_.setDatabaseName(QUrl::fromLocalFile(hostPath_).toString(QUrl::FullyEncoded) +
                                  QLatin1String(writeProtected_ ? "?mode=ro" : "?mode=rw"));
    } else {
        database_.setDatabaseName(hostPath_);
    }
    return database_.open();
}

void ZraSettingDatabase::diagnose(const char* caller, const char* text) const {
    if (subject_.isEmpty()) {
        qCDebug(settingsDatabaseLog, "%s: %s", caller, text);
    } else {
        qCDebug(settingsDatabaseLog, "%s: %s => %s", caller, text, qUtf8Printable(subject_));
    }
}

// Every query on the connection has ended by now: each lives only inside one member function.
void ZraSettingDatabase::disconnect() {
    // The handle is invalid before the first connect() and after each disconnect(), so repeated
    // calls do nothing.
    if (!database_.isValid()) {
        return;
    }
    database_.close();
    // The member must let go of the connection before removeDatabase(), which otherwise warns that
    // the connection is still in use.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

// True means that the file opened, not that the marker row exists: repair() reports its failures
// through diagnostics alone.
bool ZraSettingDatabase::open(const char* caller, OpenMode mode) {
    disconnect();
    if (hostPath_.isEmpty() || !connect(mode)) {
        diagnose(caller, "dataBase open failed for usb");
        return false;
    }
    if (!hasMarkerRow(caller)) {
        repair(caller);
    }
    return true;
}

bool ZraSettingDatabase::hasMarkerRow(const char* caller) {
    QSqlQuery query(database_);
    // The result needs no check: after a failed statement, such as one on a missing table, next()
    // returns false and the table counts as having no rows.
    query.exec(keyListStatement());
    bool anyRow = false;
    while (query.next()) {
        anyRow = true;
        if (query.value(0).toString() == QLatin1String(kMarker)) {
            return true;
        }
    }
    if (!anyRow) {
        diagnose(caller, "dataBase no find for usb");
    }
    return false;
}

// Drops whatever table is there and creates the table with the marker row.
bool ZraSettingDatabase::createTable() {
    QSqlQuery query(database_);
    // A new file has no table to drop, so a failure here is normal; the creation that follows
    // decides the outcome.
    query.exec(tableDropStatement());
    if (!query.exec(tableCreationStatement())) {
        return false;
    }
    query.exec(markerInsertStatement());
    return true;
}

void ZraSettingDatabase::repair(const char* caller) {
    if (createTable()) {
        return;
    }
    diagnose(caller, "write dataBase file failed for usb");
    if (writeProtected_) {
        return;
    }
    // A file that takes no table is no database of ours: it is replaced, once.
    disconnect();
    // The connection is closed before this because Windows does not delete a database file that
    // SQLite holds open.
    QFile::remove(hostPath_);
    // The file is gone now, so it must be created even when open() was called with ExistingOnly.
    if (!connect(OpenMode::CreateMissing)) {
        diagnose(caller, "dataBase re-open failed for usb");
        return;
    }
    if (!createTable()) {
        diagnose(caller, "write dataBase file failed again for usb");
    }
}

// Reopens with the file name and options that connect() left in the handle; it neither checks for
// the marker row nor repairs the table.
bool ZraSettingDatabase::ensureOpen() {
    return database_.isValid() && (database_.isOpen() || database_.open());
}

bool ZraSettingDatabase::isOpen() const {
    return database_.isValid() && database_.isOpen();
}

// None stands for a failed statement or an absent marker row. A column that exists but holds NULL
// still gives a result, a null QVariant.
std::optional<QVariant> ZraSettingDatabase::readColumn(const char* column) {
    QSqlQuery query(database_);
    if (!query.exec(columnReadStatement(column)) || !query.next()) {
        return std::nullopt;
    }
    return query.value(0);
}

bool ZraSettingDatabase::addColumn(const char* column, const char* type) {
    QSqlQuery query(database_);
    return query.exec(columnAdditionStatement(column, type));
}

// True means that the statement ran; an UPDATE that matches no row succeeds too.
bool ZraSettingDatabase::updateColumn(const char* column, const QVariant& value) {
    QSqlQuery query(database_);
    if (!query.prepare(columnUpdateStatement(column))) {
        return false;
    }
    query.addBindValue(value);
    query.addBindValue(QLatin1String(kMarker));
    return query.exec();
}

void ZraSettingDatabase::writeColumn(const char* column, const char* type, const QVariant& value) {
    if (!ensureOpen()) {
        return;
    }
    // This tests whether a result came back, not its value, so a column holding 0 or NULL counts
    // as present and is not added again.
    if (readColumn(column) || addColumn(column, type)) {
        updateColumn(column, value);
    }
}

std::optional<QVariant> ZraSettingDatabase::readOrAddColumn(const char* column, const char* type,
                                                            const QVariant& initial) {
    if (!ensureOpen()) {
        return std::nullopt;
    }
    if (auto value = readColumn(column)) {
        return value;
    }
    // On first use with an initial value of 0 the caller gets none while 0 is stored; the next
    // call returns 0.
    if (addColumn(column, type)) {
        updateColumn(column, initial);
    }
    return std::nullopt;
}

// Both value columns must exist already: SQLite refuses to prepare the statement when either is
// missing, and false is returned.
bool ZraSettingDatabase::updateLock(int lockSwitch, const QString& password) {
    QSqlQuery query(database_);
    if (!query.prepare(lockUpdateStatement())) {
        return false;
    }
    query.addBindValue(lockSwitch);
    query.addBindValue(password);
    query.addBindValue(QLatin1String(kMarker));
    return query.exec();
}

// Works only while the connection is open; with a closed one the file stays.
void ZraSettingDatabase::remove() {
    if (!isOpen()) {
        return;
    }
    qCDebug(settingsDatabaseLog, "removeUsbDb : remove db");
    disconnect();
    QFile::remove(hostPath_);
}
