// The macOS installation: the package's kestroZra folder holds the application as a nested
// archive, Orbalo.zip, that is taken out first and then extracted with its links and modes.
#include <QFile>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "update/package_installation.h"

namespace {

constexpr char kNestedArchive[] = "Orbalo.zip";

}  // namespace

bool PackageInstallation::_installUpdateFile() {
    CSystemUtil* util = CSystemUtil::getInstance();
    const QString installFolder = freshInstallFolder();

    const QString nestedEntry =
        QStringLiteral("%1/%2").arg(QLatin1String(kPackageFolder), QLatin1String(kNestedArchive));
    const QString nestedFile =
        QStringLiteral("%1/%2").arg(installFolder, QLatin1String(kNestedArchive));
    const bool installed = _unzipFileForOneFile(util->getKestroZiveZraZipFilePath(), installFolder,
                                                nestedEntry) == 0 &&
                           _unzipFileForAll(nestedFile, installFolder) == 0;
    // The nested archive goes before the result is told, so whoever acts on the result finds
    // the install folder as it stays.
    if (QFileInfo::exists(platformPath(nestedFile))) {
        QFile::remove(platformPath(nestedFile));
    }
    return installed;
}
