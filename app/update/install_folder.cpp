/*
 * Replaces the installation folder: freshInstallFolder deletes what stands at the configured path,
 * creates the folder anew and returns the path unconverted, while platformPath supplies the form
 * used on disk.
 */
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/package_installation.h"

void PackageInstallation::_removeOldZraAppFolder() {
    const QString folder = CSystemUtil::getInstance()->getKestroZiveZRAInHddPath();
    if (QFileInfo(platformPath(folder)).isDir()) {
        _removeDirAllFile(folder);
    }
}

QString PackageInstallation::freshInstallFolder() {
    const QString folder = CSystemUtil::getInstance()->getKestroZiveZRAInHddPath();
    _removeOldZraAppFolder();
    // The removal comes first because mkdir does not empty an existing folder; it also creates one
    // level only, so the parent must exist.
    QDir().mkdir(platformPath(folder));
    return folder;
}

bool PackageInstallation::_removeDirAllFile(const QString& path) {
    QString folder = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    // Links inside are removed, never followed; what cannot be removed stays unreported.
    std::error_code error;
    // With the error_code argument a file-system error is not thrown, and the result stays true.
    std::filesystem::remove_all(std::filesystem::path(platformPath(folder).toStdString()), error);
    return true;
}
