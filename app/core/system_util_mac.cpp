// The macOS bodies of the system utilities.
#include <QDebug>
#include <QFile>
#include <QProcess>

#include "core/platform_paths.h"
#include "core/system_tool_mac.h"
#include "core/system_util.h"
#include "core/zra_application.h"

namespace {

constexpr char kDataFolderName[] = ".Velmo";
constexpr char kConfigurationFolderName[] = ".Configure";
// The mount point of a volume is "/Volumes/<name>": the current folder up to its third "/".
constexpr int kMountPointSeparators = 3;

}  // namespace

QString CSystemUtil::getPublicPath() const {
    return QString();
}

QString CSystemUtil::getDataPath() const {
    return QStringLiteral("%1/%2").arg(platformHomePath(), QLatin1String(kDataFolderName));
}

// A current folder with fewer than three "/" is no mounted volume's; its configuration folder
// is then taken inside the current folder itself.
QString CSystemUtil::getUsbDataPath() const {
    const QString current = platformCurrentPath();
    qsizetype found = -1;
    for (int i = 0; i < kMountPointSeparators; ++i) {
        found = current.indexOf(QLatin1Char('/'), found + 1);
        if (found < 0) {
            break;
        }
    }
    const QString mountPoint = found < 0 ? current : current.left(found);
    return QStringLiteral("%1/%2").arg(mountPoint, QLatin1String(kConfigurationFolderName));
}

QString CSystemUtil::getKestroZiveZRAAppForMacInHddPath() const {
    return QStringLiteral("%1/%2/%3")
        .arg(getDataPath(), QLatin1String(zra::kInstallFolderName),
             QLatin1String(zra::kMacBundleName));
}

QString CSystemUtil::getKestroZiveZRAInHddExePath() const {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(getKestroZiveZRAInHddPath(), QLatin1String(zra::kMacBundleName),
             QLatin1String(zra::kMacExecutableFolder), QLatin1String(zra::kMacExecutableName));
}

// The first line of the bundle's version file, up to a NUL byte. The line end stays: the
// version comparison ignores white space around each part.
QString CSystemUtil::getZraExeVersionInHDD() const {
    QFile versionFile(
        platformPath(QStringLiteral("%1/%2/%3")
                         .arg(getKestroZiveZRAInHddPath(), QLatin1String(zra::kMacBundleName),
                              QLatin1String(zra::kMacVersionFile))));
    const QString unknown = QStringLiteral("");
    if (!versionFile.open(QIODevice::ReadOnly)) {
        return unknown;
    }
    QByteArray line = versionFile.readLine();
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0) {
        line.truncate(nul);
    }
    return line.isEmpty() ? unknown : QString::fromLatin1(line);
}

// `open -a <bundle> --args -p=<folder> <arguments>...`, as an argument list: the folder and
// every kept argument reach the application as one argument each, blanks and quotes included.
void CSystemUtil::runZraInHDD(const QString& folder, const QStringList& arguments) const {
    QStringList openArguments{QStringLiteral("-a"), getKestroZiveZRAAppForMacInHddPath()};
    if (!folder.isEmpty() || !arguments.isEmpty()) {
        openArguments << QStringLiteral("--args");
    }
    if (!folder.isEmpty()) {
        openArguments << QLatin1String(zra::kProgramFolderArgumentPrefix) + folder;
    }
    openArguments << arguments;
    QProcess::startDetached(systemToolPath(QStringLiteral("open")), openArguments);
}

// Every process of that name ends at once, the caller too when it is among them.
bool CSystemUtil::killAppProcess(const QString& name) const {
    QProcess::execute(systemToolPath(QStringLiteral("killall")),
                      {QStringLiteral("-9"), QString::fromLatin1(name.toLatin1())});
    return true;
}

bool CSystemUtil::SetSystemEnableAeroForWin(bool) const {
    return true;
}

void CSystemUtil::hideWindowsFile(const QString&) const {}
