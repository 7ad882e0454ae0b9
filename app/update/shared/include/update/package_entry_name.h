// An entry's name as a package's zip directory holds it, read whole: names are read into 512
// bytes with their terminating zero, and a longer one refuses its package, never cut to fit or
// read past. Header only: each program that unpacks packages links minizip itself.
#pragma once

#include <unzip.h>
#include <QByteArray>
#include <QLoggingCategory>

namespace package_entry_name {

inline constexpr unsigned kBufferBytes = 512;

// Whether the entry's name fits the buffer whole, with its terminating zero.
inline bool fits(const unz_file_info64& info) {
    return info.size_filename < kBufferBytes;
}

// Reads the current entry's information and name, writing a failure to `log`: minizip's error
// of the read, `tooLong` for a name that does not fit the buffer, UNZ_OK when `name` holds it.
inline int read(unzFile archive, unz_file_info64* info, QByteArray* name, int tooLong,
                const QLoggingCategory& (*log)()) {
    char buffer[kBufferBytes] = {};
    const int error =
        unzGetCurrentFileInfo64(archive, info, buffer, sizeof buffer, nullptr, 0, nullptr, 0);
    if (error != UNZ_OK) {
        qCDebug(log, "error %d with zipfile in unzGetCurrentFileInfo\n", error);
        return error;
    }
    if (!fits(*info)) {
        qCDebug(log, "entry name too long: %lu bytes\n", info->size_filename);
        return tooLong;
    }
    *name = QByteArray(buffer);
    return UNZ_OK;
}

}  // namespace package_entry_name
