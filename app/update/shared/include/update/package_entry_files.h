// What the extraction does to a written entry beyond its bytes, which differs by build: the
// macOS build makes symbolic links and sets Unix modes; both give files the entry's date. And
// the free space of the destination and the names a file may have, which each system has its
// own way.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace package_entry_files {

// The entry's date and time as the archive keeps it (local time).
struct EntryDate {
    int year = 1980;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    uint32_t dosDate = 0;  // the same, as an MS-DOS date (upper 16 bits) and time
};

// Whether link entries become links and modes are applied; otherwise a link entry is written as
// a file holding its target.
extern const bool kRestoresLinksAndModes;

// Whether this system writes the relative entry name `name` ("/" or "\\" between its parts) as
// a file of that very name. Windows strips trailing dots and spaces, so that "Orbalo.exe." lands
// on "Orbalo.exe"; reserved names ("NUL.txt", "sub/COM1") reach devices; ":" names a drive or a
// file's stream. Every such name is a plain file name on macOS.
bool namesItsOwnFile(const QByteArray& name);
// Creates a symbolic link at `hostPath`; false with errno set on failure.
bool createLink(const QString& hostPath, const QByteArray& target);
// Sets the permission bits of a written file; false when the system refuses.
bool applyMode(const QString& hostPath, unsigned permissions);
// The free space, in bytes, of the disk that holds the folder `path` (program form); none when
// the system cannot tell.
std::optional<uint64_t> freeBytesAt(const QString& path);
// Gives a written file the entry's date; false when it cannot be set. `path` in the program's
// form.
bool setDate(const QString& path, const EntryDate& date);

}  // namespace package_entry_files
