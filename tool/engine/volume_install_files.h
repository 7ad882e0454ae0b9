// The file work of a volume install: removing the application's old files and copying the
// package folder into the application folder, each step reporting its progress, and, when the
// volume has room for both, copying beside the old files first and swapping them afterwards, so
// that a failure leaves the application as it was. Paths are in the tool's form with slashes;
// folders end with a slash.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "volume_file_operations.h"

class VolumeInstallFiles {
  public:
    // Told (phase, count, total): phase 0 removing, phase 1 copying.
    using Progress = std::function<void(int phase, int count, int total)>;

    // How a swap ended: done; an old file could not be removed; the copy could not take the old
    // files' place.
    enum class SwapResult { Done, RemoveFailed, InstallFailed };

    VolumeInstallFiles(const VolumeFileOperations& operations, Progress progress)
        : m_operations(operations), m_progress(std::move(progress)) {}

    // Every file and folder below `folder`, recursively (not the folder itself).
    static int _getFolderFileCount(const QString& folder);

    // With the marker folder ".app": removes ".app" and "Launch Velmo.app" with their contents,
    // "Launch Velmo.exe" and "zra.ini"; false when one of them stays.
    bool _removeOldLaunchFiles(const QString& appFolder);
    // Without it: removes each entry of the application folder that the package also holds.
    bool _removeReplacedFiles(const QString& packageFolder, const QString& appFolder);
    // Removes the contents of `folder`, counting each entry into `done` of `total`.
    bool _removeFolderFiles(const QString& folder, int total, int& done);
    // Copies the package folder's contents into `destination`; an existing file there is
    // replaced.
    bool _copyPackageFolder(const QString& source, const QString& destination);
    // "~app" of the application folder becomes ".app" when it exists; false when it stays.
    bool _renameAppFolder(const QString& appFolder);

    // The entries of the application folder that the removal takes: the launch files with the
    // marker folder, otherwise those named as the package's own entries.
    static QStringList removedEntries(const QString& packageFolder, bool hasMarker);
    // Whether the volume of `appFolder` can hold a copy of the package beside the application.
    static bool hasRoomBeside(const QString& packageFolder, const QString& appFolder);
    // Copies the package into a fresh folder beside the application (progress phase 0); on
    // failure the copy is removed and the application is untouched. The folder made, or empty.
    QString copyBeside(const QString& packageFolder, const QString& appFolder);
    // Replaces the application with the copy in `staged`: `removed` (names in the application
    // folder) and every file the copy replaces are moved into a folder aside, the copy is moved in
    // (progress phase 1), merging into folders that exist, and "~app" becomes ".app". Up to there
    // a failure moves everything back, so the old application stays whole; only then are the old
    // files removed, and one that cannot be stays in the folder aside. `staged` is removed in
    // every case.
    SwapResult swapIn(const QString& staged, const QString& appFolder, const QStringList& removed);

  private:
    struct Move {
        QString from;
        QString to;
    };

    bool removeEntry(const QString& path, int total, int& done);
    bool removeFileReported(const QString& path);
    bool copyFolderWithProgress(const QString& source, const QString& destination, int phase,
                                int total, int& done);
    // A fresh folder `prefix` + a random name in `appFolder`, made; empty when it cannot be.
    QString makeFreshFolder(const QString& appFolder, const QString& prefix);
    // Renames, remembering the move so that it can be taken back.
    bool moveEntry(const QString& from, const QString& to);
    // Takes back every move remembered, the last first; whether everything moved into `aside`
    // came back.
    bool moveBack(const QString& aside);
    bool setAside(const QString& appFolder, const QString& aside, const QStringList& removed,
                  const QString& staged);
    bool setAsideReplaced(const QString& source, const QString& destination, const QString& aside);
    bool moveContents(const QString& source, const QString& destination, int total, int& done);
    void report(int phase, int done, int total);

    const VolumeFileOperations& m_operations;
    const Progress m_progress;
    std::vector<Move> m_moves;
};
