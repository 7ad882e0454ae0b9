// The Windows installation: the package's kestroZra folder holds the application's files, which
// are extracted straight into the install folder.
#include <QDir>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/package_installation.h"

namespace {

constexpr char kPackageFolder[] = "kestroZra";

}  // namespace

bool PackageInstallation::_installUpdateFile() {
    CSystemUtil* util = CSystemUtil::getInstance();
    const QString installFolder = util->getKestroZiveZRAInHddPath();
    _removeOldZraAppFolder();
    QDir().mkdir(platformPath(installFolder));
    const int result = _unzipFileForOneFolder(util->getKestroZiveZraZipFilePath(), installFolder,
                                              QLatin1String(kPackageFolder));
    return result == 0;
}
