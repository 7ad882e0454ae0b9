// The file work of a volume install: removing the application's old files and copying the
// package folder into the application folder, each step reporting its progress, and, when the
// volume has room for both, copying beside the old files first and swapping them afterwards, so
// that a copy that fails leaves the application as it was. Paths are in the tool's form with
// slashes; folders end with a slash.
#pragma once

#include <QString>
#include <functional>

class VolumeInstallFiles {
  public:
    // Told (phase, count, total): phase 0 removing, phase 1 copying.
    using Progress = std::function<void(int phase, int count, int total)>;

    explicit VolumeInstallFiles(Progress progress) : m_progress(std::move(progress)) {}

    // Every file and folder below `folder`, recursively (not the folder itself).
    static int _getFolderFileCount(const QString& folder);

    // With the marker folder ".app": removes ".app" and "Launch Velmo.app" with their contents,
    // "Launch Velmo.exe" and "zra.ini".
    bool _removeOldLaunchFiles(const QString& appFolder);
    // Without it: removes each entry of the application folder that the package also holds.
    bool _removeReplacedFiles(const QString& packageFolder, const QString& appFolder);
    // Removes the contents of `folder`, counting each entry into `done` of `total`.
    bool _removeFolderFiles(const QString& folder, int total, int& done);
    // Copies the package folder's contents into `destination`; an existing file there is
    // replaced.
    bool _copyPackageFolder(const QString& source, const QString& destination);
    // "~app" of the application folder becomes ".app" when it exists.
    static void _renameAppFolder(const QString& appFolder);

    // Whether the volume of `appFolder` can hold a copy of the package beside the application.
    static bool hasRoomBeside(const QString& packageFolder, const QString& appFolder);
    // Copies the package into a fresh folder beside the application (progress phase 0); on
    // failure the copy is removed and the application is untouched. The folder made, or empty.
    QString copyBeside(const QString& packageFolder, const QString& appFolder);
    // Moves the contents of `staged` into the application folder (progress phase 1), merging into
    // folders that exist and replacing files, then removes `staged`.
    bool swapIn(const QString& staged, const QString& appFolder);

  private:
    bool removeEntry(const QString& path, int total, int& done);
    bool copyFolderWithProgress(const QString& source, const QString& destination, int phase,
                                int total, int& done);
    bool moveContents(const QString& source, const QString& destination, int total, int& done);
    void report(int phase, int done, int total);

    const Progress m_progress;
};
