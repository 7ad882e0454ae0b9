// The installation of the downloaded package (command 3): the install folder emptied, then the
// application extracted into it from the package file, with extraction progress. Each platform
// has its own body of _installUpdateFile (the package layouts differ); the extraction
// operations and the removal of the install folder are shared. Runs on the updater's worker
// thread.
#pragma once

#include <QString>
#include <functional>

#include "update/progress_pacing.h"

class PackageInstallation {
  public:
    // Told the entries extracted so far and their count, when a progress is due.
    using Progress = std::function<void(qint64 filecount, qint64 totalFiles)>;

    // `pacing` outlives the installation; its clock is the preceding download's.
    PackageInstallation(ProgressPacing& pacing, Progress progress);

    // Installs the package file; true when the application was extracted whole.
    bool _installUpdateFile();

    // Removes the install folder when it exists.
    static void _removeOldZraAppFolder();
    // Removes a folder with everything in it; links are removed, never followed.
    static bool _removeDirAllFile(const QString& path);

  private:
    // The folder in the package that holds the application.
    static constexpr char kPackageFolder[] = "kestroZra";

    // Removes the install folder and creates it again, empty; its path.
    static QString freshInstallFolder();
    int _unzipFileForOneFile(const QString& zip, const QString& destination,
                             const QString& entryName);
    int _unzipFileForAll(const QString& zip, const QString& destination);
    int _unzipFileForOneFolder(const QString& zip, const QString& destination,
                               const QString& prefix);
    void _emitSaveFileProgress(qint64 filecount, qint64 totalFiles);

    ProgressPacing& m_pacing;
    const Progress m_progress;
};
