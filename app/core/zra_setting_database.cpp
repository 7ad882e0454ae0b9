/*
 * Keeps named values as columns of a single marker row, in a database file reached through one
 * named Qt connection. Opening gives up the previous connection, connects and looks for the marker
 * row; without that row the table is rebuilt, and the file is replaced if that fails. Writing
 * reads the column first and adds it when the read finds nothing. The methods share database_,
 * which stays invalid until a connection is set up and becomes invalid again after removal.
 */
#include "core/zra_setting_database.h"

#include <QDebug>
#include <QFile>
#include <QSqlQuery>

#include "core/zra_setting_format.h"

using namespace zra_setting;

namespace {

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

// Without a column list the insert fits only while the table has its single key column, so it has
// to run before value columns are added.
QString markerInsertStatement() {
    return QStringLiteral("INSERT INTO %1 VALUES('%2')")
        .arg(QLatin1String(kTable), QLatin1String(kMarker));
}

QString columnReadStatement(const char* column) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
        .arg(QLatin1String(column), QLatin1String(kTable), QLatin1String(kKeyColumn),
             QLatin1String(kMarker));
}

QString columnAdditionStatement(const char* column, const char* type) {
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3")
        .arg(QLatin1String(kTable), QLatin1String(column), QLatin1String(type));
}

// The first placeholder is the new value and the second the key; updateColumn binds them in this
// order.
QString columnUpdateStatement(const char* column) {
    return QStringLiteral("UPDATE %1 set %2 = ? WHERE %3 = ?")
        .arg(QLatin1String(kTable), QLatin1String(column), QLatin1String(kKeyColumn));
}

}  // namespace

ZraSettingDatabase::ZraSettingDatabase(QString hostPath) : hostPath_(std::move(hostPath)) {}

ZraSettingDatabase::~ZraSettingDatabase() {
    disconnect();
}

bool ZraSettingDatabase::connect() {
    database_ = QSqlDatabase::addDatabase(QLatin1String(kDriver), QLatin1String(kConnectionName));
    database_.setDatabaseName(hostPath_);
    return database_.open();
}

// Every query on the connection has ended by now: each lives only inside one member function.
void ZraSettingDatabase::disconnect() {
    if (!database_.isValid()) {
        return;
    }
    database_.close();
    // The member must let go of the connection before removeDatabase, or Qt finds it still in use.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(kConnectionName));
}

bool ZraSettingDatabase::open(const char* caller) {
    disconnect();
    if (!connect()) {
        qDebug("%s: dataBase open failed for usb", caller);
        return false;
    }
    if (!hasMarkerRow(caller)) {
        repair(caller);
    }
    return true;
}

bool ZraSettingDatabase::hasMarkerRow(const char* caller) {
    QSqlQuery query(database_);
    // On a new file the table does not exist and the query fails; next() then gives no row, just
    // as for an empty table.
    query.exec(keyListStatement());
    bool anyRow = false;
    while (query.next()) {
        anyRow = true;
        if (query.value(0).toString() == QLatin1String(kMarker)) {
            return true;
        }
    }
    if (!anyRow) {
        qDebug("%s: dataBase no find for usb", caller);
    }
    return false;
}

// Drops whatever table is there and creates the table with the marker row.
bool ZraSettingDatabase::createTable() {
    QSqlQuery query(database_);
    // The result is ignored because a new file has no table to drop. If an existing table cannot
    // be dropped, the creation below fails and reports it.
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
    qDebug("%s: write dataBase file failed for usb", caller);
    // A file that takes no table is no database of ours: it is replaced, once.
    disconnect();
    QFile::remove(hostPath_);
    if (!connect()) {
        qDebug("%s: dataBase re-open failed for usb", caller);
        return;
    }
    if (!createTable()) {
        qDebug("%s: write dataBase file failed again for usb", caller);
    }
}

bool ZraSettingDatabase::ensureOpen() {
    // After remove() the connection is invalid, so a later write stops here and does not bring the
    // deleted file back.
    return database_.isValid() && (database_.isOpen() || database_.open());
}

bool ZraSettingDatabase::isOpen() const {
    return database_.isValid() && database_.isOpen();
}

std::optional<QVariant> ZraSettingDatabase::readColumn(const char* column) {
    QSqlQuery query(database_);
    // A column that was added but not yet set still returns a row, so the result holds a null
    // QVariant and differs from nullopt.
    if (!query.exec(columnReadStatement(column)) || !query.next()) {
        return std::nullopt;
    }
    return query.value(0);
}

bool ZraSettingDatabase::addColumn(const char* column, const char* type) {
    QSqlQuery query(database_);
    return query.exec(columnAdditionStatement(column, type));
}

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
    // The first write of a column reads nothing, adds it and then updates; later writes find it
    // and go straight to the update.
    if (readColumn(column) || addColumn(column, type)) {
        updateColumn(column, value);
    }
}

void ZraSettingDatabase::remove() {
    if (!isOpen()) {
        return;
    }
    qDebug("removeUsbDb : remove db");
    // The connection is closed first because Windows normally refuses to delete a file that is
    // open.
    disconnect();
    QFile::remove(hostPath_);
}
