/*
 * Carries out the install's file changes with Qt, after platformWritePath has turned each path to
 * be changed into a host path. An empty host path ends the operation with false before Qt is
 * called. The one instance holds no state and is shared by reference.
 */
#include "volume_file_operations.h"

#include <QDir>
#include <QFile>

#include "core/platform_paths.h"

namespace {

class PlatformVolumeFiles final : public VolumeFileOperations {
  public:
    bool removeFile(const QString& path) const override {
        const QString host = platformWritePath(path);
        return !host.isEmpty() && QFile::remove(host);
    }

    bool removeEmptyFolder(const QString& path) const override {
        const QString host = platformWritePath(path);
        return !host.isEmpty() && QDir().rmdir(host);
    }

    bool removeFolderTree(const QString& path) const override {
        const QString host = platformWritePath(path);
        return !host.isEmpty() && QDir(host).removeRecursively();
    }

    // mkpath also succeeds for a folder that already exists, so a caller may ask for the same one
    // repeatedly.
    bool makeFolder(const QString& path) const override {
        const QString host = platformWritePath(path);
        return !host.isEmpty() && QDir().mkpath(host);
    }

    // Only the destination goes through the write path, since the source is just read.
    bool copyFile(const QString& source, const QString& destination) const override {
        const QString host = platformWritePath(destination);
        return !host.isEmpty() && QFile::copy(platformPath(source), host);
    }

    bool renameEntry(const QString& from, const QString& to) const override {
        const QString hostFrom = platformWritePath(from);
        const QString hostTo = platformWritePath(to);
        return !hostFrom.isEmpty() && !hostTo.isEmpty() && QDir().rename(hostFrom, hostTo);
    }
};

}  // namespace

const VolumeFileOperations& VolumeFileOperations::onVolumes() {
    static const PlatformVolumeFiles operations;
    return operations;
}
