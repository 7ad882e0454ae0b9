// The extraction operations of the installation, with their progress signal.
#include "update/package_archive.h"
#include "update/zra_update_handler.h"

int CZRAUpdateHandler::_unzipFileForOneFile(const QString& zip, const QString& destination,
                                            const QString& entryName) {
    return package_archive::extractOneEntry(zip, destination, entryName);
}

int CZRAUpdateHandler::_unzipFileForAll(const QString& zip, const QString& destination) {
    return package_archive::extractAll(zip, destination, [this](qint64 done, qint64 total) {
        _emitSaveFileProgress(done, total);
    });
}

int CZRAUpdateHandler::_unzipFileForOneFolder(const QString& zip, const QString& destination,
                                              const QString& prefix) {
    return package_archive::extractFolder(
        zip, destination, prefix,
        [this](qint64 done, qint64 total) { _emitSaveFileProgress(done, total); });
}

void CZRAUpdateHandler::_emitSaveFileProgress(qint64 filecount, qint64 totalFiles) {
    if (_progressDue(filecount == totalFiles)) {
        emit sigSaveFileProgress(double(filecount) / double(totalFiles), filecount, totalFiles);
    }
}
