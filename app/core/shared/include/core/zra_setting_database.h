// The settings database on the dongle volume (format in zra_setting_format.h): opening it,
// accepting or repairing its table, and reading and writing the columns of its marker row.
// Used on the GUI thread only. Each object is one named connection: the main program serves one
// dongle under the name "usb", the update tool one connection per dongle it lists.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/zra_setting_format.h"

class ZraSettingDatabase {
  public:
    enum class OpenMode {
        CreateMissing,  // a missing file is created
        ExistingOnly,   // a missing file fails the open and is not created
    };

    // `hostPath` is the database file as Qt's file APIs reach it; `connectionName` names the
    // connection among the process's others; `subject` (when not empty) ends each diagnostic
    // after " => ". On a `writeProtected` volume the file is opened for reading only, so every
    // write fails and nothing is created or replaced. Nothing is opened yet.
    explicit ZraSettingDatabase(
        QString hostPath, QString connectionName = QLatin1String(zra_setting::kConnectionName),
        QString subject = QString(), bool writeProtected = false);
    // Closes the connection; the file stays.
    ~ZraSettingDatabase();
    ZraSettingDatabase(const ZraSettingDatabase&) = delete;
    ZraSettingDatabase& operator=(const ZraSettingDatabase&) = delete;

    // Opens the database file and makes sure its table holds the marker row: a table without
    // it (damaged, foreign or empty) is dropped and created anew with the marker row, and a
    // file whose table cannot be created is deleted and created once more. A missing file is
    // created unless `mode` says otherwise. False when the file cannot be opened at all, and
    // for an empty path (SQLite would open a private temporary database that keeps nothing).
    // Diagnostics start with `caller`.
    bool open(const char* caller, OpenMode mode = OpenMode::CreateMissing);

    // Whether the connection is open; a connection that was configured but is closed is
    // opened again first.
    bool ensureOpen();
    bool isOpen() const;

    // The column of the marker row; none when no row comes back (the column does not exist).
    std::optional<QVariant> readColumn(const char* column);
    // Adds a value column to the table.
    bool addColumn(const char* column, const char* type);
    // Sets the column of the marker row; the value travels bound, never inside the SQL text.
    bool updateColumn(const char* column, const QVariant& value);
    // Writes the column of the marker row, adding the column first when it is missing.
    void writeColumn(const char* column, const char* type, const QVariant& value);
    // Reads the column of the marker row; a missing column is added and set to `initial`, and
    // none is returned. None too when the database does not open.
    std::optional<QVariant> readOrAddColumn(const char* column, const char* type,
                                            const QVariant& initial);
    // Sets the lock switch and password of the marker row in one statement, values bound.
    bool updateLock(int lockSwitch, const QString& password);

    // Closes the connection and removes it from the process's connections; the file stays.
    void close() { disconnect(); }
    // Closes the connection and deletes the database file.
    void remove();

  private:
    bool connect(OpenMode mode);
    void disconnect();
    bool hasMarkerRow(const char* caller);
    bool createTable();
    void repair(const char* caller);

    void diagnose(const char* caller, const char* text) const;

    QString hostPath_;
    QString connectionName_;
    bool writeProtected_ = false;
    QString subject_;
    QSqlDatabase database_;
};
