/*
 * Replaces the application in a folder on the device's volume with the content of an unpacked
 * package, in one of two ways. The in-place methods delete the old entries and copy the package
 * over, and a deletion cannot be taken back. The other way needs room for both: copyBeside stages
 * the package in a fresh folder on the volume, then swapIn exchanges old and new by renames. Those
 * renames go through moveEntry, which records them in m_moves so that moveBack can undo them after
 * a failure.
 */
#include "volume_install_files.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "windows_system.h"

namespace {

constexpr int kStagingNameLength = 12;
// What a file may take on the volume beyond its bytes: its last cluster and its folder entry.
constexpr qint64 kSlackPerEntry = 4096;
constexpr int kCopyPhase = 1;
constexpr int kRemovePhase = 0;

QString join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The list is complete before the caller starts to remove or move entries, so those changes do not
// disturb the walk. Hidden and system entries are included, as one left out would stay behind and
// keep its folder from being removed. A missing folder gives an empty list.
QFileInfoList entriesOf(const QString& folder) {
    return QDir(platformPath(folder))
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
}

QFileInfo infoOf(const QString& path) {
    return QFileInfo(platformPath(path));
}

// A folder to walk into: never through a link, which may lead off the volume.
bool isRealFolder(const QFileInfo& info) {
    return info.isDir() && !info.isSymLink();
}

// What the removal takes from the application folder when the marker folder is there.
const QLatin1String kLaunchFolders[] = {QLatin1String(".app"), QLatin1String("Launch Velmo.app")};
const QLatin1String kLaunchFiles[] = {QLatin1String("Launch Velmo.exe"), QLatin1String("zra.ini")};

// exists() follows a link and is false when the target is gone, yet such a link still occupies the
// name and would block a copy or rename.
bool isPresent(const QFileInfo& info) {
    return info.exists() || info.isSymLink();
}

// A package with one folder holding files of 10000 and 500 bytes has three entries: 3 * 4096 +
// 10500 = 22788 bytes.
qint64 bytesBelow(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& entry : entriesOf(folder)) {
        bytes += kSlackPerEntry +
                 (isRealFolder(entry) ? bytesBelow(join(folder, entry.fileName())) : entry.size());
    }
    return bytes;
}

}  // namespace

void VolumeInstallFiles::report(int phase, int done, int total) {
    if (m_progress) {
        m_progress(phase, done, total);
    }
}

// A folder counts as one besides its contents, but the top folder is left out: one file and a
// subfolder with two files give 4. The removal and move walks advance done by the same rule.
int VolumeInstallFiles::_getFolderFileCount(const QString& folder) {
    int count = 0;
    for (const QFileInfo& entry : entriesOf(folder)) {
        ++count;
        if (isRealFolder(entry)) {
            count += _getFolderFileCount(join(folder, entry.fileName()));
        }
    }
    return count;
}

bool VolumeInstallFiles::removeFileReported(const QString& path) {
    if (!m_operations.removeFile(path)) {
        qCDebug(mendorEngineLog) << "file remove failed = " << path;
        return false;
    }
    return true;
}

// An entry that is not there counts as removed. A link takes the file branch even when it leads to
// a folder, so its target keeps its content.
bool VolumeInstallFiles::removeEntry(const QString& path, int total, int& done) {
    if (isRealFolder(infoOf(path))) {
        if (!_removeFolderFiles(path + QLatin1Char('/'), total, done)) {
            return false;
        }
        // The result is ignored: a file that stays is a failure, an emptied folder that stays is
        // not.
        m_operations.removeEmptyFolder(path);
        return true;
    }
    return !isPresent(infoOf(path)) || removeFileReported(path);
}

bool VolumeInstallFiles::_removeFolderFiles(const QString& folder, int total, int& done) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        ++done;
        report(kRemovePhase, done, total);
        if (!removeEntry(join(folder, entry.fileName()), total, done)) {
            return false;
        }
    }
    return true;
}

// The total covers what lies inside the launch folders; the launch files are removed without being
// counted or reported.
bool VolumeInstallFiles::_removeOldLaunchFiles(const QString& appFolder) {
    int total = 0;
    for (const QLatin1String name : kLaunchFolders) {
        const QString folder = join(appFolder, name);
        if (isRealFolder(infoOf(folder))) {
            total += _getFolderFileCount(folder);
        }
    }
    int done = 0;
    for (const QLatin1String name : kLaunchFolders) {
        const QString folder = join(appFolder, name);
        if (isRealFolder(infoOf(folder)) && !removeEntry(folder, total, done)) {
            return false;
        }
    }
    for (const QLatin1String name : kLaunchFiles) {
        const QString path = join(appFolder, name);
        const QFileInfo info = infoOf(path);
        if (isPresent(info) && !isRealFolder(info) && !removeFileReported(path)) {
            return false;
        }
    }
    return true;
}

// Only the package's top-level names are looked up. A folder of such a name goes with everything
// in it, including files the package does not have, while other entries of the application folder
// stay.
bool VolumeInstallFiles::_removeReplacedFiles(const QString& packageFolder,
                                              const QString& appFolder) {
    const QFileInfoList entries = entriesOf(packageFolder);
    int total = 0;
    for (const QFileInfo& entry : entries) {
        const QFileInfo target = infoOf(join(appFolder, entry.fileName()));
        total += isRealFolder(target) ? _getFolderFileCount(target.filePath())
                 : target.exists()    ? 1
                                      : 0;
    }
    int done = 0;
    for (const QFileInfo& entry : entries) {
        const QString target = join(appFolder, entry.fileName());
        if (isRealFolder(infoOf(target))) {
            if (!removeEntry(target, total, done)) {
                return false;
            }
        } else if (isPresent(infoOf(target))) {
            if (!removeEntry(target, total, done)) {
                return false;
            }
            // For a folder, removeEntry has already advanced done through the contents; a single
            // file has to be counted here.
            ++done;
            report(kRemovePhase, done, total);
        }
    }
    return true;
}

bool VolumeInstallFiles::copyFolderWithProgress(const QString& source, const QString& destination,
                                                int phase, int total, int& done) {
    for (const QFileInfo& entry : entriesOf(source)) {
        if (entry.isSymLink()) {
            continue;
        }
        ++done;
        report(phase, done, total);
        const QString from = join(source, entry.fileName());
        const QString to = join(destination, entry.fileName());
        if (entry.isDir()) {
            if (!m_operations.makeFolder(to + QLatin1Char('/')) ||
                !copyFolderWithProgress(from, to, phase, total, done)) {
                return false;
            }
            continue;
        }
        // A file left there by an earlier install does not stand in the way of this one.
        if (infoOf(to).exists() && !isRealFolder(infoOf(to))) {
            // A removal that fails shows up in the next step, because copyFile refuses an existing
            // destination.
            m_operations.removeFile(to);
        }
        if (!m_operations.copyFile(from, to)) {
            qCDebug(mendorEngineLog) << "file copy failed = " << to;
            return false;
        }
    }
    return true;
}

bool VolumeInstallFiles::_copyPackageFolder(const QString& source, const QString& destination) {
    int done = 0;
    return copyFolderWithProgress(source, destination, kCopyPhase, _getFolderFileCount(source),
                                  done);
}

// A package without ~app is fine and needs no rename. Going through moveEntry lets swapIn take the
// rename back with the rest. The rename does not overwrite, so an old .app still in place makes it
// fail.
bool VolumeInstallFiles::_renameAppFolder(const QString& appFolder) {
    const QString from = join(appFolder, QStringLiteral("~app"));
    if (!infoOf(from).exists() || moveEntry(from, join(appFolder, QStringLiteral(".app")))) {
        return true;
    }
    qCDebug(mendorEngineLog) << "file rename failed = " << from;
    return false;
}

QStringList VolumeInstallFiles::removedEntries(const QString& packageFolder, bool hasMarker) {
    QStringList names;
    if (hasMarker) {
        for (const QLatin1String name : kLaunchFolders) {
            names.append(name);
        }
        for (const QLatin1String name : kLaunchFiles) {
            names.append(name);
        }
        return names;
    }
    for (const QFileInfo& entry : entriesOf(packageFolder)) {
        names.append(entry.fileName());
    }
    return names;
}

bool VolumeInstallFiles::hasRoomBeside(const QString& packageFolder, const QString& appFolder) {
    const std::optional<unsigned long long> free = mendor_freeBytes(
        QString(appFolder).replace(QLatin1Char('/'), QLatin1Char('\\')).toLocal8Bit().constData());
    // Unknown free space counts as no room.
    return free && static_cast<qint64>(*free) >= bytesBelow(packageFolder);
}

// Draws names until one is unused, since makeFolder can succeed on an existing folder, whose
// content would then mix with the install's. The result keeps its trailing slash, and moveBack
// relies on it as a path prefix.
QString VolumeInstallFiles::makeFreshFolder(const QString& appFolder, const QString& prefix) {
    QString folder;
    do {
        folder = join(appFolder,
                      prefix + CSystemUtil::getInstance()->getRandomString(kStagingNameLength) +
                          QLatin1Char('/'));
    } while (isPresent(infoOf(folder)));
    return m_operations.makeFolder(folder) ? folder : QString();
}

QString VolumeInstallFiles::copyBeside(const QString& packageFolder, const QString& appFolder) {
    const QString staged = makeFreshFolder(appFolder, QStringLiteral("~update-"));
    if (staged.isEmpty()) {
        return QString();
    }
    int done = 0;
    // The copy is the first part of the bar: the part the removal has otherwise.
    if (!copyFolderWithProgress(packageFolder, staged, kRemovePhase,
                                _getFolderFileCount(packageFolder), done)) {
        // Drops the partial copy; the application's own entries have not been touched at this
        // point.
        m_operations.removeFolderTree(staged);
        return QString();
    }
    return staged;
}

bool VolumeInstallFiles::moveEntry(const QString& from, const QString& to) {
    if (!m_operations.renameEntry(from, to)) {
        return false;
    }
    m_moves.push_back({from, to});
    return true;
}

bool VolumeInstallFiles::moveBack(const QString& aside) {
    bool asideEmptied = true;
    // Undoes the newest move first, because later moves may use names that earlier ones freed. Say
    // .app went aside, the staged ~app moved in and was then renamed to .app. Backwards, .app
    // becomes ~app, ~app returns to the staging folder, and the old .app finds its name free. In
    // forward order the first step would meet the new .app and fail.
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
        if (!m_operations.renameEntry(move->to, move->from)) {
            qCDebug(mendorEngineLog) << "file rename failed = " << move->to;
            // Only old entries were moved to a path under aside, so a new file that cannot return
            // to the staging folder does not change the result.
            asideEmptied = asideEmptied && !move->to.startsWith(aside);
        }
    }
    m_moves.clear();
    return asideEmptied;
}

bool VolumeInstallFiles::setAside(const QString& appFolder, const QString& aside,
                                  const QStringList& removed, const QString& staged) {
    for (const QString& name : removed) {
        const QString path = join(appFolder, name);
        // An entry that cannot be moved away cannot be removed either.
        if (isPresent(infoOf(path)) && !moveEntry(path, join(aside, name))) {
            qCDebug(mendorEngineLog) << "file remove failed = " << path;
            return false;
        }
    }
    // The named entries have gone as a whole; this clears whatever else the staged files would
    // collide with.
    return setAsideReplaced(staged, appFolder, aside);
}

// Where both sides have a folder, only the colliding entries inside it go. If the package has
// data/a.bin and the application has data/a.bin and data/b.cfg, a.bin moves to data below the
// folder aside and b.cfg stays. When one side is a file and the other a folder, the old entry is
// moved as a whole.
bool VolumeInstallFiles::setAsideReplaced(const QString& source, const QString& destination,
                                          const QString& aside) {
    for (const QFileInfo& entry : entriesOf(source)) {
        const QString to = join(destination, entry.fileName());
        const QFileInfo target = infoOf(to);
        if (entry.isDir() && isRealFolder(target)) {
            if (!setAsideReplaced(join(source, entry.fileName()), to,
                                  join(aside, entry.fileName()))) {
                return false;
            }
        } else if (isPresent(target) && (!m_operations.makeFolder(aside) ||
                                         !moveEntry(to, join(aside, entry.fileName())))) {
            qCDebug(mendorEngineLog) << "file remove failed = " << to;
            return false;
        }
    }
    return true;
}

bool VolumeInstallFiles::moveContents(const QString& source, const QString& destination, int total,
                                      int& done) {
    for (const QFileInfo& entry : entriesOf(source)) {
        const QString from = join(source, entry.fileName());
        const QString to = join(destination, entry.fileName());
        // The folder already exists and a rename cannot replace it, so its new content is moved in
        // piece by piece beside the files that stayed.
        if (entry.isDir() && isRealFolder(infoOf(to))) {
            ++done;
            if (!moveContents(from, to, total, done)) {
                return false;
            }
        } else {
            // Counted before the rename, after which the folder is no longer at from. A folder
            // with three files that moves in one step adds 4, so done still ends at the total.
            done += 1 + (entry.isDir() ? _getFolderFileCount(from) : 0);
            if (!moveEntry(from, to)) {
                qCDebug(mendorEngineLog) << "file copy failed = " << to;
                return false;
            }
        }
        report(kCopyPhase, done, total);
    }
    return true;
}

VolumeInstallFiles::SwapResult VolumeInstallFiles::swapIn(const QString& staged,
                                                          const QString& appFolder,
                                                          const QStringList& removed) {
    m_moves.clear();
    const QString aside = makeFreshFolder(appFolder, QStringLiteral("~old-"));
    SwapResult result = SwapResult::Done;
    int done = 0;
    // Every old entry has to be out of the way before the first new one moves in, because the
    // renames do not overwrite.
    if (aside.isEmpty() || !setAside(appFolder, aside, removed, staged)) {
        result = SwapResult::RemoveFailed;
    } else if (!moveContents(staged, appFolder, _getFolderFileCount(staged), done) ||
               !_renameAppFolder(appFolder)) {
        result = SwapResult::InstallFailed;
    }
    if (result != SwapResult::Done) {
        // What could not be moved back stays where it is; the folder aside goes only when every
        // old file has left it.
        const bool asideEmptied = moveBack(aside);
        // Has to follow moveBack, which returns the new files to this folder; with the folder
        // gone, those renames would fail and the new files would keep the old names occupied.
        m_operations.removeFolderTree(staged);
        if (asideEmptied && !aside.isEmpty()) {
            m_operations.removeFolderTree(aside);
        }
        return result;
    }
    // From here on there is no way back: the record is dropped before the old files are deleted.
    m_moves.clear();
    m_operations.removeFolderTree(staged);
    // The bar is full: the old files go without reports. One that cannot be removed now (a file
    // that could be renamed and cannot be deleted) stays aside, beside the new application.
    VolumeInstallFiles quiet(m_operations, nullptr);
    int removedCount = 0;
    // RemoveFailed here comes without a rollback, unlike the one above: the new application is
    // already in place. The removal stops at the first file it cannot delete, so later ones stay
    // aside too. The total of 0 is never shown, as quiet has no callback.
    return quiet.removeEntry(aside, 0, removedCount) ? SwapResult::Done : SwapResult::RemoveFailed;
}
