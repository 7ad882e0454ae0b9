/*
 * Works out, from USB ids, version texts and files on the volume, how a device is to be updated
 * and how far its progress bar has come. The functions share no state and need no order of calls.
 * Names read from the device pass staysOnVolume before the path built from them is used, so a bad
 * entry ends in the volume root or an empty version, not in an error. readZraVersionFromDevice
 * gets its version through readProgramFileVersion, and isPackageNewer takes an empty version as a
 * reason to install.
 */
#include "device_update_rules.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <string>

#include "core/platform_paths.h"
#include "kestro_usb_ids.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "update/package_entry_path.h"
#include "windows_system.h"

namespace {

constexpr int kProbeNameLength = 12;

QString withSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A path read from the volume stays on it: relative, without "..".
bool staysOnVolume(const QString& relative) {
    return package_entry_path::isSafeEntryName(relative.toUtf8());
}

// The UTF-16 text of `file` up to its first zero character.
QString readUtf16Text(const QString& file) {
    QFile in(platformPath(file));
    // An unreadable file gives the same empty text as an empty one, and readApplicationFolder then
    // keeps the volume root.
    if (!in.open(QIODevice::ReadOnly)) {
        return QString();
    }
    const QByteArray bytes = in.readAll();
    // The division counts 16-bit units and drops an odd last byte: 7 bytes give 3 units.
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

}  // namespace

// progressPerMille singles out installKind 2, the number given here to KestroOne, so the two must
// change together.
int32_t installKindOf(KestroDeviceType type) {
    switch (type) {
        case KestroDeviceType::KestroEMEA:
            return 1;
        case KestroDeviceType::KestroOne:
            return 2;
        default:
            return 0;
    }
}

QString readApplicationFolder(const QString& diskPath) {
    QString folder = diskPath;
    const QString text = readUtf16Text(
        QStringLiteral("%1%2\\%3")
            .arg(diskPath, QStringLiteral(".Configure"), QStringLiteral("WinAppPath")));
    // The parts are joined without a separator, so diskPath has to end with one.
    const QString application = QStringLiteral("%1%2").arg(diskPath, text);
    if (!text.isEmpty() && staysOnVolume(text) && QFileInfo(platformPath(application)).isFile()) {
        const QString slashed = withSlashes(application);
        // Keeps everything up to the last slash: "E:/Apps/run.exe" has it at index 7, so left(8)
        // gives "E:/Apps/". A file in the root gives "E:/".
        folder = slashed.left(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    } else if (!text.isEmpty() && !staysOnVolume(text)) {
        qCDebug(mendorEngineLog) << "WinAppPath leaves the volume, ignored";
    }
    return withSlashes(folder);
}

bool isVolumeWritable(int32_t vid, int32_t pid, const QString& diskPath) {
    if (kestro_usb::isSecondGeneration(vid, pid)) {
        return true;
    }
    const QString configure = QStringLiteral("%1%2").arg(diskPath, QStringLiteral(".Configure"));
    const QString folder =
        QFileInfo(platformPath(configure)).isDir() ? configure + QLatin1Char('\\') : diskPath;
    QString probe;
    // Draws names until one is unused. Opening for writing would empty an existing file, and the
    // removal below would then delete it.
    do {
        probe = folder + CSystemUtil::getInstance()->getRandomString(kProbeNameLength);
    } while (QFileInfo::exists(platformPath(probe)));
    QFile file(platformWritePath(probe));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Windows does not delete a file that is still open in the usual way, so the probe is closed
    // first.
    file.close();
    // A volume that lets the probe be created but not removed counts as not writable.
    return QFile::remove(platformWritePath(probe));
}

QString readProgramFileVersion(const QString& path) {
    qCDebug(mendorEngineLog, "_updateKestro_AppFileVersionGet - pFilePath = %s\n",
            qPrintable(path));
    std::string version;
    // Only Read returns a text; each other result logs its own reason and falls through to the
    // empty string at the end.
    switch (mendor_fileVersion(path.toLocal8Bit().constData(), version)) {
        case FileVersionRead::Read:
            qCDebug(mendorEngineLog, "FileVersion = %s\n", version.c_str());
            return QString::fromLocal8Bit(version);
        case FileVersionRead::NoResource:
            qCDebug(mendorEngineLog, "_appFileVersionGet - failed1 pFilePath = %s\n",
                    qPrintable(path));
            break;
        case FileVersionRead::ResourceFailed:
            qCDebug(mendorEngineLog, "GetFileVersionInfoW = FALSE\n");
            break;
        case FileVersionRead::NoTranslation:
            qCDebug(mendorEngineLog, "lang = FALSE\n");
            break;
        case FileVersionRead::NoFileVersion:
            qCDebug(mendorEngineLog, "FileVersion = FALSE\n");
            break;
    }
    return QString();
}

QString readZraVersionFromDevice(const QString& diskPath) {
    const QString iniPath = QStringLiteral("%1%2").arg(diskPath, QStringLiteral("zra.ini"));
    if (!QFileInfo(platformPath(iniPath)).isFile()) {
        return QString();
    }
    const QString relative =
        QSettings(platformPath(iniPath), QSettings::IniFormat).value("ZRA/nwjs").toString();
    if (relative.isEmpty() || !staysOnVolume(relative)) {
        return QString();
    }
    const QString appPath = QStringLiteral("%1%2").arg(diskPath, relative);
    qCDebug(mendorEngineLog) << "zraAppPath=" << appPath;
    if (!QFileInfo(platformPath(appPath)).isFile()) {
        return QString();
    }
    const QString version = readProgramFileVersion(appPath);
    qCDebug(mendorEngineLog, "pVersion = %s", qPrintable(version));
    return version;
}

bool isPackageNewer(const QString& deviceVersion, const QString& packageVersion) {
    if (deviceVersion.isEmpty()) {
        return true;
    }
    uint32_t device[3] = {};
    uint32_t package[3] = {};
    CSystemUtil::getInstance()->versionStrToNumbers(deviceVersion, device);
    CSystemUtil::getInstance()->versionStrToNumbers(packageVersion, package);
    // The first number that differs decides, from the left: 1.10.0 against 1.9.5 is settled by 10
    // > 9, and the last number is not looked at. Equal versions leave the loop and give false.
    for (int index = 0; index < 3; ++index) {
        if (package[index] != device[index]) {
            return package[index] > device[index];
        }
    }
    return false;
}

int progressPerMille(const ProgressMapping& mapping, int phase, int count, int total) {
    // A phase with nothing to count stands complete.
    const double f = total > 0 ? static_cast<double>(count) / total : 1.0;
    double value = 0;
    // The order of the tests matters: installKind 2 wins over secondGeneration, and that wins over
    // the HID interface test. A phase that the chosen branch does not list gives 0.
    if (mapping.installKind == 2) {
        value = phase == 2 ? 1000 * f : 0;
    } else if (mapping.secondGeneration) {
        const double sending = mapping.needFirmwareUpgrade ? 300 : 500;
        // Without a firmware upgrade, phase 3 fills 0 to 500 and phase 4 the rest: phase 4 at 1 of
        // 4 gives 500 + 500 * 0.25 = 625.
        value = phase == 3 ? sending * f : phase == 4 ? sending + (1000 - sending) * f : 0;
    } else if (mapping.hasHidInterface && mapping.needFirmwareUpgrade) {
        // Each phase starts where the one before ends, at 300 and 800, so the bar does not jump
        // back: phase 1 at half gives 550.
        value = phase == 0 ? 300 * f : phase == 1 ? 300 + 500 * f : phase == 2 ? 800 + 200 * f : 0;
    } else {
        value = phase == 0 ? 300 * f : phase == 1 ? 300 + 700 * f : 0;
    }
    // The fraction is cut off, not rounded: 666.7 becomes 666. Nothing is clamped, so count must
    // stay within 0 to total.
    return static_cast<int>(value);
}
