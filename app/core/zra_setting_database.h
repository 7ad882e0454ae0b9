// The settings database on the dongle volume (format in zra_setting_format.h): opening it,
// accepting or repairing its table, and reading and writing the columns of its marker row.
// Used on the GUI thread only.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class ZraSettingDatabase {
  public:
    // `hostPath` is the database file as Qt's file APIs reach it. Nothing is opened yet.
    explicit ZraSettingDatabase(QString hostPath);
    // Closes the connection; the file stays.
    ~ZraSettingDatabase();
    ZraSettingDatabase(const ZraSettingDatabase&) = delete;
    ZraSettingDatabase& operator=(const ZraSettingDatabase&) = delete;

    // Opens the database file and makes sure its table holds the marker row: a table without
    // it (damaged, foreign or empty) is dropped and created anew with the marker row, and a
    // file whose table cannot be created is deleted and created once more. A missing file is
    // created. False when the file cannot be opened at all. Diagnostics start with `caller`.
    bool open(const char* caller);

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

    // Closes the connection and deletes the database file.
    void remove();

  private:
    bool connect();
    void disconnect();
    bool hasMarkerRow(const char* caller);
    bool createTable();
    void repair(const char* caller);

    QString hostPath_;
    QSqlDatabase database_;
};
