/*
 * Carries out the file-system side of placing package entries on macOS: links, permission bits,
 * free space and file dates. Each function that touches the disk converts its Qt path to local
 * 8-bit bytes for one POSIX call and reports failure only through its return value.
 */
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "core/platform_paths.h"
#include "update/package_entry_files.h"

// The macOS build restores the links and modes of the application bundle.

const bool package_entry_files::kRestoresLinksAndModes = true;

// Accepts every name, so isSafeEntryName rests here on its own tests for empty, absolute and ".."
// names.
bool package_entry_files::namesItsOwnFile(const QByteArray&) {
    return true;
}

bool package_entry_files::createLink(const QString& hostPath, const QByteArray& target) {
    return ::symlink(target.constData(), hostPath.toLocal8Bit().constData()) == 0;
}

bool package_entry_files::applyMode(const QString& hostPath, unsigned permissions) {
    return ::chmod(hostPath.toLocal8Bit().constData(), permissions) == 0;
}

std::optional<uint64_t> package_entry_files::freeBytesAt(const QString& path) {
    struct statfs disk {};
    if (::statfs(path.toLocal8Bit().constData(), &disk) != 0) {
        return std::nullopt;
    }
    return uint64_t{disk.f_bavail} * disk.f_bsize;
}

bool package_entry_files::setDate(const QString& path, const EntryDate& date) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = date.hour;
    local.tm_min = date.minute;
    local.tm_sec = date.second;
    local.tm_isdst = -1;  // the system decides whether daylight saving applies
    const std::time_t time = std::mktime(&local);
    if (time == std::time_t(-1)) {
        return false;
    }
    const utimbuf times{time, time};
    // Access time and modification time both get the same value.
    return ::utime(platformPath(path).toLocal8Bit().constData(), &times) == 0;
}
