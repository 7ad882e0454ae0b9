// The Windows installation: the package's kestroZra folder holds the application's files, which
// are extracted straight into the install folder.
#include <QDir>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/zra_update_handler.h"

namespace {

constexpr char kPackageFolder[] = "kestroZra";

}  // namespace

void CZRAUpdateHandler::_installUpdateFile() {
    CSystemUtil* util = CSystemUtil::getInstance();
    const QString installFolder = util->getKestroZiveZRAInHddPath();
    if (QFileInfo(platformPath(installFolder)).isDir()) {
        _removeDirAllFile(installFolder);
    }
    QDir().mkdir(platformPath(installFolder));
    const int result = _unzipFileForOneFolder(util->getKestroZiveZraZipFilePath(), installFolder,
                                              QLatin1String(kPackageFolder));
    emit sigInstallFileResult(result == 0);
}
