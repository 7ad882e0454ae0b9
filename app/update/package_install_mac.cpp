// The macOS installation: the package's kestroZra folder holds the application as a nested
// archive, Orbalo.zip, that is taken out first and then extracted with its links and modes.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/zra_update_handler.h"

namespace {

constexpr char kPackageFolder[] = "kestroZra";
constexpr char kNestedArchive[] = "Orbalo.zip";

}  // namespace

void CZRAUpdateHandler::_installUpdateFile() {
    CSystemUtil* util = CSystemUtil::getInstance();
    const QString installFolder = util->getKestroZiveZRAInHddPath();
    if (QFileInfo(platformPath(installFolder)).isDir()) {
        _removeDirAllFile(installFolder);
    }
    QDir().mkdir(platformPath(installFolder));

    const QString nestedEntry =
        QStringLiteral("%1/%2").arg(QLatin1String(kPackageFolder), QLatin1String(kNestedArchive));
    const QString nestedFile =
        QStringLiteral("%1/%2").arg(installFolder, QLatin1String(kNestedArchive));
    const int result1 =
        _unzipFileForOneFile(util->getKestroZiveZraZipFilePath(), installFolder, nestedEntry);
    if (result1 != 0) {
        emit sigInstallFileResult(false);
    } else {
        emit sigInstallFileResult(_unzipFileForAll(nestedFile, installFolder) == 0);
    }
    if (QFileInfo::exists(platformPath(nestedFile))) {
        QFile::remove(platformPath(nestedFile));
    }
}
