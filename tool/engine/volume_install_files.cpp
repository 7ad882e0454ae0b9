#include "volume_install_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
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

// The changes below go through the write path: a write-protected volume refuses them.
bool removeFile(const QString& path) {
    const QString host = platformWritePath(path);
    return !host.isEmpty() && QFile::remove(host);
}

bool removeEmptyFolder(const QString& path) {
    const QString host = platformWritePath(path);
    return !host.isEmpty() && QDir().rmdir(host);
}

bool removeFolderTree(const QString& path) {
    const QString host = platformWritePath(path);
    return !host.isEmpty() && QDir(host).removeRecursively();
}

bool makeFolder(const QString& path) {
    const QString host = platformWritePath(path);
    return !host.isEmpty() && QDir().mkpath(host);
}

bool copyFile(const QString& source, const QString& destination) {
    const QString host = platformWritePath(destination);
    return !host.isEmpty() && QFile::copy(platformPath(source), host);
}

bool renameEntry(const QString& from, const QString& to) {
    const QString hostFrom = platformWritePath(from);
    const QString hostTo = platformWritePath(to);
    return !hostFrom.isEmpty() && !hostTo.isEmpty() && QDir().rename(hostFrom, hostTo);
}

bool removeAny(const QString& path) {
    return isRealFolder(infoOf(path)) ? removeFolderTree(path) : removeFile(path);
}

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

bool VolumeInstallFiles::removeEntry(const QString& path, int total, int& done) {
    if (isRealFolder(infoOf(path))) {
        if (!_removeFolderFiles(path + QLatin1Char('/'), total, done)) {
            return false;
        }
        removeEmptyFolder(path);
        return true;
    }
    if (infoOf(path).exists() || infoOf(path).isSymLink()) {
        if (!removeFile(path)) {
            qCDebug(mendorEngineLog) << "file remove failed = " << path;
            return false;
        }
    }
    return true;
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

bool VolumeInstallFiles::_removeOldLaunchFiles(const QString& appFolder) {
    const QString folders[] = {join(appFolder, QStringLiteral(".app")),
                               join(appFolder, QStringLiteral("Launch Velmo.app"))};
    int total = 0;
    for (const QString& folder : folders) {
        if (isRealFolder(infoOf(folder))) {
            total += _getFolderFileCount(folder);
        }
    }
    int done = 0;
    for (const QString& folder : folders) {
        if (isRealFolder(infoOf(folder)) && !removeEntry(folder, total, done)) {
            return false;
        }
    }
    for (const char* file : {"Launch Velmo.exe", "zra.ini"}) {
        const QString path = join(appFolder, QLatin1String(file));
        if (infoOf(path).exists()) {
            removeFile(path);
        }
    }
    return true;
}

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
        } else if (infoOf(target).exists() || infoOf(target).isSymLink()) {
            if (!removeEntry(target, total, done)) {
                return false;
            }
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
            if (!makeFolder(to + QLatin1Char('/')) ||
                !copyFolderWithProgress(from, to, phase, total, done)) {
                return false;
            }
            continue;
        }
        // A file left there by an earlier install does not stand in the way of this one.
        if (infoOf(to).exists() && !isRealFolder(infoOf(to))) {
            removeFile(to);
        }
        if (!copyFile(from, to)) {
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

void VolumeInstallFiles::_renameAppFolder(const QString& appFolder) {
    const QString from = join(appFolder, QStringLiteral("~app"));
    if (infoOf(from).exists()) {
        renameEntry(from, join(appFolder, QStringLiteral(".app")));
    }
}

bool VolumeInstallFiles::hasRoomBeside(const QString& packageFolder, const QString& appFolder) {
    const std::optional<unsigned long long> free = mendor_freeBytes(
        QString(appFolder).replace(QLatin1Char('/'), QLatin1Char('\\')).toLocal8Bit().constData());
    return free && static_cast<qint64>(*free) >= bytesBelow(packageFolder);
}

QString VolumeInstallFiles::copyBeside(const QString& packageFolder, const QString& appFolder) {
    QString staged;
    do {
        staged = join(appFolder,
                      QStringLiteral("~update-%1/")
                          .arg(CSystemUtil::getInstance()->getRandomString(kStagingNameLength)));
    } while (infoOf(staged).exists());
    if (!makeFolder(staged)) {
        return QString();
    }
    int done = 0;
    // The copy is the first part of the bar: the part the removal has otherwise.
    if (!copyFolderWithProgress(packageFolder, staged, kRemovePhase,
                                _getFolderFileCount(packageFolder), done)) {
        removeFolderTree(staged);
        return QString();
    }
    return staged;
}

bool VolumeInstallFiles::moveContents(const QString& source, const QString& destination, int total,
                                      int& done) {
    for (const QFileInfo& entry : entriesOf(source)) {
        const QString from = join(source, entry.fileName());
        const QString to = join(destination, entry.fileName());
        if (entry.isDir() && isRealFolder(infoOf(to))) {
            ++done;
            if (!moveContents(from, to, total, done)) {
                return false;
            }
            removeEmptyFolder(from);
        } else {
            done += 1 + (entry.isDir() ? _getFolderFileCount(from) : 0);
            if ((infoOf(to).exists() || infoOf(to).isSymLink()) && !removeAny(to)) {
                qCDebug(mendorEngineLog) << "file remove failed = " << to;
                return false;
            }
            if (!renameEntry(from, to)) {
                qCDebug(mendorEngineLog) << "file copy failed = " << to;
                return false;
            }
        }
        report(kCopyPhase, done, total);
    }
    return true;
}

bool VolumeInstallFiles::swapIn(const QString& staged, const QString& appFolder) {
    int done = 0;
    const bool moved = moveContents(staged, appFolder, _getFolderFileCount(staged), done);
    removeFolderTree(staged);
    return moved;
}
