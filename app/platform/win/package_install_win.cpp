// The Windows installation: the package's kestroZra folder holds the application's files, which
// are extracted straight into the install folder.
#include "core/system_util.h"
#include "update/package_installation.h"

bool PackageInstallation::_installUpdateFile() {
    const QString installFolder = freshInstallFolder();
    const int result =
        _unzipFileForOneFolder(CSystemUtil::getInstance()->getKestroZiveZraZipFilePath(),
                               installFolder, QLatin1String(kPackageFolder));
    return result == 0;
}
