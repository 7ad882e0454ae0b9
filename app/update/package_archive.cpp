#include "update/package_archive.h"

#include <unzip.h>
#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "core/platform_paths.h"
#include "core/tarpex_log_categories.h"
#include "update/package_entry_files.h"
#include "update/package_entry_name.h"
#include "update/package_entry_path.h"

namespace package_archive {

namespace {

namespace fs = std::filesystem;
using package_entry_files::EntryDate;

// An entry is copied through one buffer of this size: large reads and writes keep a package of
// hundreds of megabytes to a few thousand calls.
constexpr unsigned kCopyBufferBytes = 256 * 1024;
// A link's target is read whole or refused: no longer than this (a file-system path).
constexpr unsigned kLinkTargetBytes = 8192;
static_assert(kLinkTargetBytes < kCopyBufferBytes, "a link target is read into the copy buffer");
constexpr unsigned kUnixHost = 3;
constexpr unsigned kLinkFileType = 0xA;
// Permission bits an installed file keeps: never set-id or sticky, and never writable by the
// group or others, whatever the archive says.
constexpr unsigned kPermissionBits = 0755;

enum class Selection { OneEntry, All, Folder };

struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

QString zipPathOf(const QString& zip) {
    return QString(zip).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString destinationOf(const QString& destination) {
    QString folder = QString(destination).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

fs::path hostPathOf(const QString& path) {
    return fs::path(platformPath(path).toStdString());
}

Archive openArchive(const QString& zip) {
    return Archive(unzOpen64(platformPath(zip).toLocal8Bit().constData()));
}

// The part of a name after its last "/" or "\\".
QByteArray filePartOf(const QByteArray& name) {
    const qsizetype slash = qMax(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    return name.mid(slash + 1);
}

QByteArray folderPartOf(const QByteArray& name) {
    const qsizetype slash = qMax(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    return slash < 0 ? QByteArray() : name.left(slash);
}

// Reads the current entry's information and name; a name too long to read whole refuses the
// archive.
int readEntry(unzFile archive, unz_file_info64* info, QByteArray* name) {
    return package_entry_name::read(archive, info, name, kOutputFailed, tarpexUpdateLog);
}

EntryDate dateOf(const unz_file_info64& info) {
    return {int(info.tmu_date.tm_year), int(info.tmu_date.tm_mon) + 1, int(info.tmu_date.tm_mday),
            int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min),     int(info.tmu_date.tm_sec),
            uint32_t(info.dosDate)};
}

// The destination folder as it really is, and the test that a path lies inside it once every
// link in it that is already on disk is followed, the way the system would follow them. A part
// that does not exist yet is taken as written, so ".." after it climbs back over it; the links
// are checked again once every entry is in place (Extraction::checkLinks).
class InstallRoot {
  public:
    explicit InstallRoot(const fs::path& destination) {
        const fs::path named = destination.lexically_normal();
        m_destination = named.has_filename() ? named : named.parent_path();
        std::error_code error;
        m_root = fs::canonical(destination, error);
        if (error) {
            m_root.clear();
        }
    }
    bool valid() const { return !m_root.empty(); }
    // `path` (below the destination as named) resolves to a place strictly inside.
    bool contains(const fs::path& path) const {
        const std::optional<fs::path> inside = resolve(path);
        return inside && !inside->empty();
    }
    // The folder that would hold `path` is the destination or lies inside it.
    bool holdsFolderOf(const fs::path& path) const {
        return resolve(path.parent_path()).has_value();
    }

  private:
    // Links followed before a path counts as a loop, as the system counts them.
    static constexpr int kLinkLimit = 40;

    // Where `path` leads, relative to the real destination; none when it leaves it, runs into a
    // link loop or an absolute link.
    std::optional<fs::path> resolve(const fs::path& path) const {
        const fs::path relative = path.lexically_normal().lexically_relative(m_destination);
        if (relative.empty() || *relative.begin() == "..") {
            return std::nullopt;
        }
        std::deque<fs::path> pending(relative.begin(), relative.end());
        fs::path reached;  // resolved so far, below m_root
        int links = 0;
        while (!pending.empty()) {
            const fs::path part = pending.front();
            pending.pop_front();
            if (part.empty() || part == ".") {
                continue;
            }
            if (part == "..") {
                if (reached.empty()) {
                    return std::nullopt;
                }
                reached = reached.parent_path();
                continue;
            }
            std::error_code error;
            const fs::path here = m_root / reached / part;
            if (!fs::is_symlink(fs::symlink_status(here, error))) {
                reached /= part;
                continue;
            }
            const fs::path target = fs::read_symlink(here, error);
            if (error || ++links > kLinkLimit || target.has_root_path()) {
                return std::nullopt;
            }
            pending.insert(pending.begin(), target.begin(), target.end());
        }
        return reached;
    }

    fs::path m_destination;  // as named
    fs::path m_root;         // as it really is
};

// Removes whatever stands at `path` (a link itself, never its target); true when nothing stands
// there any more. A path the system cannot even look at (a part too long) cannot be written.
bool clearOutput(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::status_known(status)) {
        return false;
    }
    return !fs::exists(status) || fs::remove(path, error);
}

class Extraction {
  public:
    Extraction(Selection selection, const QString& zip, const QString& destination,
               const QByteArray& selector, const Progress& progress)
        : m_selection(selection),
          m_zip(zipPathOf(zip)),
          m_destination(destinationOf(destination)),
          m_selector(selector),
          m_progress(progress),
          m_root(hostPathOf(m_destination)) {}

    // Extracts; a refused or failed archive leaves none of the links it made.
    int run();

  private:
    int extractEntries();
    void removeLinks();
    const char* operationName() const {
        switch (m_selection) {
            case Selection::OneEntry:
                return "_unzipFileForOneFile";
            case Selection::All:
                return "_unzipFileForAll";
            case Selection::Folder:
                return "_unzipFileForOneFolder";
        }
        return "";
    }
    bool selects(const QByteArray& name) const {
        return m_selection == Selection::OneEntry ? name == m_selector
                                                  : name.startsWith(m_selector);
    }
    // Extracts the current entry; `extracted` tells whether a file or link was written.
    int extractEntry(const QByteArray& name, const unz_file_info64& info, bool* extracted);
    int writeLink(const QByteArray& name, const fs::path& output);
    int writeFile(const QByteArray& name, const QString& output, const unz_file_info64& info);
    bool createFolders(const QByteArray& name);
    bool createFolder(const QString& folder);
    int checkLinks();
    int checkRoom();

    const Selection m_selection;
    const QString m_zip;
    const QString m_destination;
    const QByteArray m_selector;
    const Progress& m_progress;
    const InstallRoot m_root;
    unzFile m_archive = nullptr;
    std::unique_ptr<char[]> m_buffer;
    std::vector<fs::path> m_links;
};

int Extraction::run() {
    const int result = extractEntries();
    if (result != 0) {
        removeLinks();
    }
    return result;
}

// Newest first: a link's path may lead through links made before it.
void Extraction::removeLinks() {
    for (auto link = m_links.rbegin(); link != m_links.rend(); ++link) {
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(*link, error))) {
            fs::remove(*link, error);
        }
    }
    m_links.clear();
}

int Extraction::extractEntries() {
    if (m_zip.isEmpty()) {
        qCDebug(tarpexUpdateLog, "do_extractTargerFolder : zip file isn't exist\n");
        return kOutputFailed;
    }
    Archive archive = openArchive(m_zip);
    m_archive = archive.get();
    unz_global_info64 global{};
    int error = unzGetGlobalInfo64(m_archive, &global);
    if (error != UNZ_OK) {
        qCDebug(tarpexUpdateLog, "error %d with zipfile in unzGetGlobalInfo \n", error);
        return error;
    }
    m_buffer.reset(new (std::nothrow) char[kCopyBufferBytes]);
    if (!m_buffer) {
        qCDebug(tarpexUpdateLog, "Error allocating memory\n");
        return kNoCopyBuffer;
    }
    unsigned total = 0;
    if (m_selection != Selection::OneEntry) {
        if (countEntries(m_zip, QString::fromLatin1(m_selector), &total) != 0) {
            qCDebug(tarpexUpdateLog, "%s : get total count failed", operationName());
            return kOutputFailed;
        }
        if (m_selection == Selection::Folder) {
            qCDebug(tarpexUpdateLog, "_unzipFileForOneFolder : total = %u", total);
        }
    }
    if (!m_root.valid()) {
        qCDebug(tarpexUpdateLog) << operationName() << ": no destination" << m_destination;
        return kOutputFailed;
    }

    error = checkRoom();
    if (error != 0) {
        return error;
    }

    qint64 counted = 0;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info{};
        QByteArray entryName;
        error = readEntry(m_archive, &info, &entryName);
        if (error != UNZ_OK) {
            return error;
        }
        if (selects(entryName)) {
            bool extracted = false;
            error = extractEntry(entryName, info, &extracted);
            if (error != 0) {
                return error;
            }
            if (m_selection == Selection::OneEntry && extracted) {
                return 0;
            }
            if (m_selection != Selection::OneEntry && m_progress) {
                m_progress(++counted, total);
            }
        }
        if (i + 1 < global.number_entry) {
            error = unzGoToNextFile(m_archive);
            if (error != UNZ_OK) {
                qCDebug(tarpexUpdateLog, "error %d with zipfile in unzGoToNextFile\n", error);
                return error;
            }
        }
    }
    return checkLinks();
}

int Extraction::extractEntry(const QByteArray& entryName, const unz_file_info64& info,
                             bool* extracted) {
    QByteArray name = entryName;
    if (m_selection == Selection::Folder) {
        // The separator after the folder's name; a second one would make the rest absolute.
        name = name.mid(m_selector.size());
        if (name.startsWith('/') || name.startsWith('\\')) {
            name.remove(0, 1);
        }
    }
    if (entryName.contains("__MACOSX") || name.isEmpty()) {
        return 0;
    }
    if (!package_entry_path::isSafeEntryName(name)) {
        qCDebug(tarpexUpdateLog) << operationName()
                                 << ": entry leads out of the destination:" << entryName;
        return kOutputFailed;
    }
    const QByteArray filePart = filePartOf(name);
    if (filePart.isEmpty()) {
        if (m_selection != Selection::OneEntry && !createFolders(name)) {
            qCDebug(tarpexUpdateLog, "error creating folder %s\n", name.constData());
            return kOutputFailed;
        }
        return 0;
    }
    const QString output =
        m_destination +
        QString::fromLocal8Bit(m_selection == Selection::OneEntry ? filePartOf(m_selector) : name);
    if (m_selection == Selection::OneEntry) {
        qCDebug(tarpexUpdateLog) << "namePath=" << output;
    }
    int error = unzOpenCurrentFilePassword(m_archive, nullptr);
    if (error != UNZ_OK) {
        qCDebug(tarpexUpdateLog, "error %d with zipfile in unzOpenCurrentFilePassword\n", error);
        unzCloseCurrentFile(m_archive);
        return error;
    }
    const fs::path host = hostPathOf(output);
    if (!m_root.holdsFolderOf(host)) {
        qCDebug(tarpexUpdateLog) << operationName()
                                 << ": entry would be written outside:" << entryName;
        error = kOutputFailed;
    } else if (!clearOutput(host)) {
        qCDebug(tarpexUpdateLog) << operationName() << ": cannot replace" << entryName;
        error = kOutputFailed;
    } else {
        const bool isLink =
            m_selection == Selection::All && package_entry_files::kRestoresLinksAndModes &&
            (info.version >> 8) == kUnixHost && (info.external_fa >> 28) == kLinkFileType;
        error = isLink ? writeLink(name, host) : writeFile(name, output, info);
    }
    if (error != 0) {
        unzCloseCurrentFile(m_archive);
        return error;
    }
    *extracted = true;
    error = unzCloseCurrentFile(m_archive);
    if (error != UNZ_OK) {
        qCDebug(tarpexUpdateLog, "error %d with zipfile in unzCloseCurrentFile\n", error);
        return error;
    }
    return 0;
}

int Extraction::writeLink(const QByteArray& name, const fs::path& output) {
    std::memset(m_buffer.get(), 0, kLinkTargetBytes + 1);
    const int read = unzReadCurrentFile(m_archive, m_buffer.get(), kLinkTargetBytes);
    if (read < 0) {
        qCDebug(tarpexUpdateLog, "error %d with zipfile in unzReadCurrentFile\n", read);
        return read;
    }
    if (read == int(kLinkTargetBytes)) {
        qCDebug(tarpexUpdateLog) << "_unzipFileForAll : link target too long:" << name;
        return kOutputFailed;
    }
    const QByteArray target(m_buffer.get());
    if (!package_entry_path::isSafeLinkTarget(name, target)) {
        qCDebug(tarpexUpdateLog) << "_unzipFileForAll : link leads out of the destination:" << name
                                 << target;
        return kOutputFailed;
    }
    const QString hostPath = QString::fromStdString(output.string());
    if (!package_entry_files::createLink(hostPath, target)) {
        qCWarning(tarpexUpdateLog, "errno: %s", std::strerror(errno));
        qCDebug(tarpexUpdateLog, "error %d with zipfile in symlink, name = %s\n", kOutputFailed,
                output.string().c_str());
        return kOutputFailed;
    }
    m_links.push_back(output);
    // Followed through the links already written, the new one must stay inside as well.
    if (!m_root.contains(output)) {
        qCDebug(tarpexUpdateLog) << "_unzipFileForAll : link leads out of the destination:" << name
                                 << target;
        return kOutputFailed;
    }
    return 0;
}

int Extraction::writeFile(const QByteArray& name, const QString& output,
                          const unz_file_info64& info) {
    const QString hostPath = platformPath(output);
    QFile file(hostPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The package need not list the entry's folders: every missing level is made.
        const QByteArray folder = folderPartOf(name);
        const bool foldersMade =
            !folder.isEmpty() && m_selection != Selection::OneEntry && createFolders(folder);
        if (!foldersMade || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCDebug(tarpexUpdateLog, "error opening %s\n", name.constData());
            return kOutputFailed;
        }
    }
    for (;;) {
        const int read = unzReadCurrentFile(m_archive, m_buffer.get(), kCopyBufferBytes);
        if (read < 0) {
            qCDebug(tarpexUpdateLog, "error %d with zipfile in unzReadCurrentFile\n", read);
            return read;
        }
        if (read == 0) {
            break;
        }
        if (file.write(m_buffer.get(), read) != read) {
            qCDebug(tarpexUpdateLog, "error in writing extracted file\n");
            return kOutputFailed;
        }
    }
    if (!file.flush()) {
        qCDebug(tarpexUpdateLog, "error in writing extracted file\n");
        return kOutputFailed;
    }
    file.close();
    // A date is not part of the application: a file that keeps its own still installs.
    if (!package_entry_files::setDate(output, dateOf(info))) {
        qCWarning(tarpexUpdateLog, "the date of %s cannot be set\n", name.constData());
    }
    const unsigned mode = unsigned(info.external_fa >> 16);
    if (m_selection == Selection::All && package_entry_files::kRestoresLinksAndModes && mode != 0 &&
        !package_entry_files::applyMode(hostPath, mode & kPermissionBits)) {
        qCDebug(tarpexUpdateLog, "error setting the mode of %s\n", name.constData());
        return kOutputFailed;
    }
    return 0;
}

// Creates every missing level of the folder `name` (parts between "/" or "\\") inside the
// destination.
bool Extraction::createFolders(const QByteArray& name) {
    QString folder = m_destination;
    for (const QByteArray& part : QByteArray(name).replace('\\', '/').split('/')) {
        if (part.isEmpty()) {
            continue;
        }
        folder += QString::fromLocal8Bit(part);
        if (!createFolder(folder)) {
            return false;
        }
        folder += QLatin1Char('/');
    }
    return true;
}

// Creates one folder level inside the destination; true when a folder stands there.
bool Extraction::createFolder(const QString& folder) {
    const fs::path host = hostPathOf(folder);
    if (!m_root.holdsFolderOf(host)) {
        return false;
    }
    const QString hostPath = QString::fromStdString(host.string());
    return QDir().mkdir(hostPath) || QFileInfo(hostPath).isDir();
}

// The bytes the files to be written declare (minizip stops every entry at its declared size),
// against the free space of the destination: an archive that cannot fit is refused before
// anything is written. An archive whose directory cannot be walked is left to the extraction,
// which reports the damage where it meets it; a name too long to read whole refuses it here.
int Extraction::checkRoom() {
    uint64_t declared = 0;
    int walk = unzGoToFirstFile(m_archive);
    while (walk == UNZ_OK) {
        unz_file_info64 info{};
        QByteArray entryName;
        walk = readEntry(m_archive, &info, &entryName);
        if (walk != UNZ_OK) {
            if (!package_entry_name::fits(info)) {
                return kOutputFailed;
            }
            break;
        }
        if (selects(entryName) && !entryName.contains("__MACOSX") &&
            !filePartOf(entryName).isEmpty()) {
            const uint64_t size = info.uncompressed_size;
            declared = size > UINT64_MAX - declared ? UINT64_MAX : declared + size;
        }
        walk = unzGoToNextFile(m_archive);
    }
    unzGoToFirstFile(m_archive);
    if (walk != UNZ_END_OF_LIST_OF_FILE) {
        return 0;
    }
    const std::optional<uint64_t> room = package_entry_files::freeBytesAt(m_destination);
    if (room && declared > *room) {
        qCDebug(tarpexUpdateLog) << operationName() << ": no room for" << declared << "bytes in"
                                 << m_destination << "," << *room << "free";
        return kOutputFailed;
    }
    return 0;
}

// The links as they resolve now that every entry is in place: one that leads out (through
// links made after it) refuses the archive.
int Extraction::checkLinks() {
    for (const fs::path& link : m_links) {
        if (!m_root.contains(link)) {
            qCDebug(tarpexUpdateLog) << "_unzipFileForAll : link leads out of the destination:"
                                     << QString::fromStdString(link.string());
            return kOutputFailed;
        }
    }
    return 0;
}

}  // namespace

int extractOneEntry(const QString& zip, const QString& destination, const QString& entryName) {
    return Extraction(Selection::OneEntry, zip, destination, entryName.toLocal8Bit(), {}).run();
}

int extractAll(const QString& zip, const QString& destination, const Progress& progress) {
    return Extraction(Selection::All, zip, destination, QByteArray(), progress).run();
}

int extractFolder(const QString& zip, const QString& destination, const QString& prefix,
                  const Progress& progress) {
    return Extraction(Selection::Folder, zip, destination, prefix.toLocal8Bit(), progress).run();
}

int countEntries(const QString& zip, const QString& prefix, unsigned* count) {
    const QString path = zipPathOf(zip);
    if (path.isEmpty()) {
        qCDebug(tarpexUpdateLog, "no zip file\n");
        return kOutputFailed;
    }
    Archive archive = openArchive(path);
    if (!archive) {
        qCDebug(tarpexUpdateLog) << "Cannot open " << path;
        return kOutputFailed;
    }
    unz_global_info64 global{};
    int error = unzGetGlobalInfo64(archive.get(), &global);
    if (error != UNZ_OK) {
        qCDebug(tarpexUpdateLog) << "error " << error << " with zipfile in unzGetGlobalInfo";
        return error;
    }
    if (prefix.isEmpty()) {
        *count = unsigned(global.number_entry);
        return 0;
    }
    const QByteArray wanted = prefix.toLocal8Bit();
    unsigned matching = 0;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info{};
        QByteArray name;
        error = readEntry(archive.get(), &info, &name);
        if (error != UNZ_OK) {
            return error;
        }
        if (name.startsWith(wanted)) {
            ++matching;
        }
        if (i + 1 < global.number_entry) {
            error = unzGoToNextFile(archive.get());
            if (error != UNZ_OK) {
                qCDebug(tarpexUpdateLog, "error %d with zipfile in unzGoToNextFile\n", error);
                return error;
            }
        }
    }
    *count = matching;
    return 0;
}

}  // namespace package_archive
