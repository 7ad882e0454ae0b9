/*
 * Unpacks the part of a zip below one prefix with minizip, and tells whether a zip has such a
 * part. An Unpacking goes over the archive twice: first it adds up the declared sizes and compares
 * them with the free space, then it writes the selected entries. Both passes choose entries
 * through selectedName, so what is counted is what is written. The archive handle keeps one
 * current entry, so reading, opening and stepping depend on their order. Results are minizip codes
 * or the header's own negative ones, and 0 is success.
 */
#include "package_unpack.h"

#include <unzip.h>
#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform_paths.h"
#include "mendor_log_categories.h"
#include "update/package_entry_files.h"
#include "update/package_entry_name.h"
#include "update/package_entry_path.h"

namespace {

constexpr unsigned kCopyBufferBytes = 8192;

// Closes the minizip handle on every way out, so that functions can return early; unique_ptr does
// not call it for a null handle.
struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// Works on a copy, since QString::replace changes the string it is called on.
QString withSlashes(const QString& path) {
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Both kinds count, because entry names are compared as the archive holds them.
bool isSeparator(char character) {
    return character == '/' || character == '\\';
}

// Reads the current entry's information and name; a name too long to read whole refuses the
// archive.
int readEntry(unzFile archive, unz_file_info64* info, QByteArray* name) {
    return package_entry_name::read(archive, info, name, kUnpackFailed, mendorEngineLog);
}

// minizip counts months from 0, the result from 1: a tm_mon of 11 becomes 12.
package_entry_files::EntryDate dateOf(const unz_file_info64& info) {
    return {int(info.tmu_date.tm_year), int(info.tmu_date.tm_mon) + 1, int(info.tmu_date.tm_mday),
            int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min),     int(info.tmu_date.tm_sec),
            uint32_t(info.dosDate)};
}

// One pass over the archive, entry by entry, as explicit steps.
class Unpacking {
  public:
    Unpacking(unzFile archive, QString target, QByteArray prefix)
        : m_archive(archive), m_target(std::move(target)), m_prefix(std::move(prefix)) {}

    int run();

  private:
    // The entry's name below the prefix; empty for an entry to pass over.
    QByteArray selectedName(const QByteArray& entryName) const;
    // Refuses an archive whose files declare more bytes than the target's disk has free, or that
    // holds a name too long to read whole.
    int checkRoom();
    int writeFolder(const QByteArray& name);
    int writeFile(const QByteArray& name, const unz_file_info64& info);
    int copyEntry(QFile& output);

    // Borrowed: the Archive in do_extractTargerFolder owns the handle and must outlive this
    // object.
    unzFile m_archive;
    // Ends in a slash, so that an entry's name can be appended directly.
    const QString m_target;
    // Without a trailing separator; when empty, entries are taken from the top of the archive
    // under their full names.
    const QByteArray m_prefix;
    // Sized once in run and reused for each file; copyEntry relies on it holding kCopyBufferBytes.
    std::vector<char> m_buffer;
};

int Unpacking::run() {
    unz_global_info64 global{};
    int result = unzGetGlobalInfo64(m_archive, &global);
    if (result != UNZ_OK) {
        qCDebug(mendorEngineLog, "error %d with zipfile in unzGetGlobalInfo \n", result);
        return result;
    }
    try {
        m_buffer.resize(kCopyBufferBytes);
    } catch (const std::bad_alloc&) {
        qCWarning(mendorEngineLog, "Error allocating memory\n");
        return kUnpackNoMemory;
    }
    // Must come before the loop: nothing has been written yet when the room is too small, and it
    // leaves the archive at its first entry, where the loop begins.
    result = checkRoom();
    if (result != UNZ_OK) {
        return result;
    }
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        unz_file_info64 info{};
        QByteArray entryName;
        result = readEntry(m_archive, &info, &entryName);
        if (result != UNZ_OK) {
            return result;
        }
        const QByteArray name = selectedName(entryName);
        if (!name.isEmpty()) {
            // Checks the name with the prefix already cut off, since that is the text joined to
            // the target. A refusal here can come after earlier entries were written.
            if (!package_entry_path::isSafeEntryName(name)) {
                qCDebug(mendorEngineLog, "do_extractTargerFolder : unsafe entry %s\n",
                        entryName.constData());
                return kUnpackFailed;
            }
            // A trailing separator marks a folder: "lib/" makes one, "lib/a.bin" is written as a
            // file. The name is not empty here, as back() requires.
            result = isSeparator(name.back()) ? writeFolder(name) : writeFile(name, info);
            if (result != UNZ_OK) {
                return result;
            }
        }
        // A step past the last entry would return UNZ_END_OF_LIST_OF_FILE and count as a failure.
        // With 3 entries it steps after indexes 0 and 1 only.
        if (index + 1 < global.number_entry) {
            result = unzGoToNextFile(m_archive);
            if (result != UNZ_OK) {
                qCDebug(mendorEngineLog, "error %d with zipfile in unzGoToNextFile\n", result);
                return result;
            }
        }
    }
    return UNZ_OK;
}

// minizip stops every entry at its declared size: the declared sizes are what the disk must
// hold. A directory that cannot be walked is left to the extraction, which reports the damage; a
// name too long to read refuses the archive here, before anything is written.
int Unpacking::checkRoom() {
    uint64_t declared = 0;
    int walk = unzGoToFirstFile(m_archive);
    while (walk == UNZ_OK) {
        unz_file_info64 info{};
        QByteArray entryName;
        walk = readEntry(m_archive, &info, &entryName);
        if (walk != UNZ_OK) {
            if (!package_entry_name::fits(info)) {
                return kUnpackFailed;
            }
            break;
        }
        const QByteArray name = selectedName(entryName);
        // Folders and entries passed over add nothing to the sum.
        if (!name.isEmpty() && !isSeparator(name.back())) {
            const uint64_t size = info.uncompressed_size;
            // Stops at the maximum instead of wrapping round, as a wrapped sum would look small
            // and pass the test below. With 10 bytes left to UINT64_MAX, a size of 11 gives
            // UINT64_MAX.
            declared = size > UINT64_MAX - declared ? UINT64_MAX : declared + size;
        }
        walk = unzGoToNextFile(m_archive);
    }
    // Rewinds for the loop in run, which starts at whatever entry is current.
    unzGoToFirstFile(m_archive);
    // A walk that broke off has only a partial sum, so it is not compared with the free space.
    if (walk != UNZ_END_OF_LIST_OF_FILE) {
        return UNZ_OK;
    }
    const std::optional<uint64_t> room = package_entry_files::freeBytesAt(m_target);
    // Without a figure for the free space the test is skipped; a sum equal to the room still
    // passes.
    if (room && declared > *room) {
        qCDebug(mendorEngineLog, "do_extractTargerFolder : no room for %llu bytes\n",
                static_cast<unsigned long long>(declared));
        return kUnpackFailed;
    }
    return UNZ_OK;
}

QByteArray Unpacking::selectedName(const QByteArray& entryName) const {
    QByteArray name = entryName;
    if (!m_prefix.isEmpty()) {
        // With the prefix "usb", "usb/a/b.sh" gives "a/b.sh", while "usb" alone is passed over and
        // "usb/" leaves an empty rest. The size test comes first because at() needs a valid index.
        if (!name.startsWith(m_prefix) || name.size() <= m_prefix.size() ||
            !isSeparator(name.at(m_prefix.size()))) {
            return QByteArray();
        }
        name = name.mid(m_prefix.size() + 1);
    }
    // Searched in the rest of the name, so a match within the prefix itself does not count.
    if (name.contains("__MACOSX") || name.contains("/.svn/")) {
        return QByteArray();
    }
    return name;
}

// mkpath also succeeds for a folder that exists, so a folder entry may come after files inside it
// or appear twice.
int Unpacking::writeFolder(const QByteArray& name) {
    const QString folder = m_target + QString::fromLocal8Bit(name);
    return QDir().mkpath(platformPath(folder)) ? UNZ_OK : kUnpackFailed;
}

int Unpacking::writeFile(const QByteArray& name, const unz_file_info64& info) {
    // Once this succeeds the entry is open, and each way out below has to close it. The null
    // password means that no decryption is asked for.
    int result = unzOpenCurrentFilePassword(m_archive, nullptr);
    if (result != UNZ_OK) {
        qCDebug(mendorEngineLog, "error %d with zipfile in unzOpenCurrentFilePassword\n", result);
        return result;
    }
    const QString path = m_target + QString::fromLocal8Bit(name);
    const QString hostPath = platformPath(path);
    QFile output(hostPath);
    // An old file is removed first and the entry goes into a new one; of two entries with the same
    // name the later one stays.
    if (output.exists() && !QFile::remove(hostPath)) {
        unzCloseCurrentFile(m_archive);
        return kUnpackFailed;
    }
    // The entry's folders are made whatever their depth: an entry whose folder is missing is
    // never left out while the unpacking counts as done.
    if (!QDir().mkpath(QFileInfo(hostPath).path()) || !output.open(QIODevice::WriteOnly)) {
        qCDebug(mendorEngineLog, "error opening %s\n", name.constData());
        unzCloseCurrentFile(m_archive);
        return kUnpackFailed;
    }
    result = copyEntry(output);
    // QFile buffers its writes, so a full disk may show only here; without the flush a short file
    // could count as unpacked.
    if (result == UNZ_OK && !output.flush()) {
        qCWarning(mendorEngineLog, "error in writing extracted file\n");
        result = kUnpackFailed;
    }
    // Closed before the date is set, so that no pending write changes the date afterwards.
    output.close();
    // A date is not part of the tool: a file that keeps its own still counts as unpacked.
    if (result == UNZ_OK && !package_entry_files::setDate(path, dateOf(info))) {
        qCWarning(mendorEngineLog, "the date of %s cannot be set\n", name.constData());
    }
    // Closing an entry that was read to its end also reports a wrong checksum, so this result
    // decides as well; an error from the copy takes precedence.
    const int closed = unzCloseCurrentFile(m_archive);
    if (result != UNZ_OK) {
        return result;
    }
    if (closed != UNZ_OK) {
        qCDebug(mendorEngineLog, "error %d with zipfile in unzCloseCurrentFile\n", closed);
    }
    return closed;
}

// Copies the open entry piece by piece: 20000 bytes come as 8192, 8192 and 3616, and then a read
// of 0 ends the loop. Negative reads are minizip errors and are passed on.
int Unpacking::copyEntry(QFile& output) {
    for (;;) {
        const int read = unzReadCurrentFile(m_archive, m_buffer.data(), kCopyBufferBytes);
        if (read < 0) {
            qCDebug(mendorEngineLog, "error %d with zipfile in unzReadCurrentFile\n", read);
            return read;
        }
        if (read == 0) {
            return UNZ_OK;
        }
        // Catches a short write as well as an error, for which write returns -1.
        if (output.write(m_buffer.data(), read) != read) {
            qCWarning(mendorEngineLog, "error in writing extracted file\n");
            return kUnpackFailed;
        }
    }
}

}  // namespace

int do_extractTargerFolder(const QString& zipPath, const QString& targetFolder,
                           const QString& prefix, const char* /*password*/) {
    const QString zip = withSlashes(zipPath);
    QString target = withSlashes(targetFolder);
    // Unpacking adds no separator of its own: "C:\fw" has to become "C:/fw/", or "a.bin" would
    // land beside the folder as "fwa.bin".
    if (!target.endsWith(QLatin1Char('/'))) {
        target += QLatin1Char('/');
    }
    if (zip.isEmpty()) {
        qCWarning(mendorEngineLog, "do_extractTargerFolder : zip file isn't exist\n");
        return kUnpackFailed;
    }
    const Archive archive(unzOpen64(platformPath(zip).toLocal8Bit().constData()));
    if (!archive) {
        qCDebug(mendorEngineLog, "error %d with zipfile in unzGetGlobalInfo \n", UNZ_BADZIPFILE);
        return UNZ_BADZIPFILE;
    }
    return Unpacking(archive.get(), target, prefix.toLocal8Bit()).run();
}

void removeFolderWithContents(const QString& folder) {
    if (!QDir(platformPath(folder)).removeRecursively()) {
        qCWarning(mendorEngineLog) << "removeFolderWithContents : not removed whole:" << folder;
    }
}

bool zipHasEntryWithPrefix(const QString& zipPath, const QString& prefix) {
    const Archive archive(unzOpen64(platformPath(withSlashes(zipPath)).toLocal8Bit().constData()));
    unz_global_info64 global{};
    // A zip that cannot be opened is given a minizip code too, so that both failures share one
    // exit.
    int result = archive ? unzGetGlobalInfo64(archive.get(), &global) : UNZ_BADZIPFILE;
    if (result != UNZ_OK) {
        qCDebug(mendorEngineLog, "error %d with zipfile in unzGetGlobalInfo \n", result);
        return false;
    }
    const QByteArray wanted = prefix.toLocal8Bit();
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        unz_file_info64 info{};
        QByteArray name;
        if (readEntry(archive.get(), &info, &name) != UNZ_OK) {
            return false;
        }
        // A plain comparison of bytes, without the separator test of selectedName: a caller that
        // means a folder passes the slash itself, as in "inf/". An empty prefix matches the first
        // entry.
        if (name.startsWith(wanted)) {
            return true;
        }
        if (index + 1 < global.number_entry) {
            result = unzGoToNextFile(archive.get());
            if (result != UNZ_OK) {
                qCDebug(mendorEngineLog, "error %d with zipfile in unzGoToNextFile\n", result);
                return false;
            }
        }
    }
    return false;
}
