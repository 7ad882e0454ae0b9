// The extraction operations of the installation, with their progress.
#include "update/package_archive.h"
#include "update/package_installation.h"

// Hands each extraction to package_archive and returns its int unchanged; for a whole archive or a
// folder, the entry counts come back through one pacing step before they reach the owner's
// Progress.
PackageInstallation::PackageInstallation(ProgressPacing& pacing, Progress progress)
    : m_pacing(pacing), m_progress(std::move(progress)) {}

int PackageInstallation::_unzipFileForOneFile(const QString& zip, const QString& destination,
                                              const QString& entryName) {
    return package_archive::extractOneEntry(zip, destination, entryName);
}

int PackageInstallation::_unzipFileForAll(const QString& zip, const QString& destination) {
    return package_archive::extractAll(zip, destination, [this](qint64 done, qint64 total) {
        _emitSaveFileProgress(done, total);
    });
}

int PackageInstallation::_unzipFileForOneFolder(const QString& zip, const QString& destination,
                                                const QString& prefix) {
    return package_archive::extractFolder(
        zip, destination, prefix,
        [this](qint64 done, qint64 total) { _emitSaveFileProgress(done, total); });
}

void PackageInstallation::_emitSaveFileProgress(qint64 filecount, qint64 totalFiles) {
    // The last count, such as 40 of 40, goes in as isLast and is told even within the spacing; an
    // earlier count that comes too soon is dropped, not kept for later.
    if (m_pacing.due(filecount == totalFiles)) {
        m_progress(filecount, totalFiles);
    }
}
