#include <windows.h>

#include "update/package_entry_files.h"
#include "windows_file_name.h"

// The Windows package holds plain files: no links, no Unix modes. Dates are set through the
// file's times, the entry's date read as local time.

const bool package_entry_files::kRestoresLinksAndModes = false;

bool package_entry_files::namesItsOwnFile(const QByteArray& name) {
    return windows_entry_name_is_plain(name.constData(), size_t(name.size())) != 0;
}

bool package_entry_files::createLink(const QString&, const QByteArray&) {
    return false;  // never asked: kRestoresLinksAndModes is false
}

bool package_entry_files::applyMode(const QString&, unsigned) {
    return false;  // never asked: kRestoresLinksAndModes is false
}

std::optional<uint64_t> package_entry_files::freeBytesAt(const QString& path) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExA(path.toLocal8Bit().constData(), &available, nullptr, nullptr)) {
        return std::nullopt;
    }
    return uint64_t{available.QuadPart};
}

bool package_entry_files::setDate(const QString& path, const EntryDate& date) {
    const HANDLE file = CreateFileA(path.toLocal8Bit().constData(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILETIME local{};
    FILETIME universal{};
    // The last-access time stays as it is.
    const bool set = DosDateTimeToFileTime(HIWORD(date.dosDate), LOWORD(date.dosDate), &local) &&
                     LocalFileTimeToFileTime(&local, &universal) &&
                     SetFileTime(file, &universal, nullptr, &universal);
    CloseHandle(file);
    return set;
}
