// The changes a volume install makes to files and folders: every removal, copy, rename and new
// folder of the install goes through one of these, so that a test can stand a file in the way
// that the volume will not let go of. Paths are in the tool's form with slashes.
#pragma once

#include <QString>

class VolumeFileOperations {
  public:
    virtual ~VolumeFileOperations() = default;

    // The operations on the machine's volumes, through the write path: a write-protected volume
    // refuses them.
    static const VolumeFileOperations& onVolumes();

    // Each gives whether the change was made.
    virtual bool removeFile(const QString& path) const = 0;
    virtual bool removeEmptyFolder(const QString& path) const = 0;
    // A folder with everything below it; links below it are removed, never followed.
    virtual bool removeFolderTree(const QString& path) const = 0;
    // The folder and any missing folder above it.
    virtual bool makeFolder(const QString& path) const = 0;
    // Fails when `destination` exists.
    virtual bool copyFile(const QString& source, const QString& destination) const = 0;
    // Fails when `to` exists.
    virtual bool renameEntry(const QString& from, const QString& to) const = 0;
};
