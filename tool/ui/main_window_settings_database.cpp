// The main window's per-dongle settings databases: dongles whose firmware cannot keep the
// settings lock keep it in "zraSetting2.db" on their volume, the file the main program reads.
// Each dongle has a connection of its own.
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "core/platform_paths.h"
#include "core/zra_setting_database.h"
#include "core/zra_setting_format.h"
#include "main_window.h"
#include "mendor_log_categories.h"

using namespace zra_setting;

namespace {

constexpr char kConfigurationFolder[] = ".Configure";

// Only first-generation dongles of the Wi-Fi kinds keep their lock in a database.
QString databasePathOf(const KestroDeviceInfoTag& device) {
    if (device.modelName != QLatin1String("VX10") || device.type < KestroDeviceType::KestroWW ||
        device.type > KestroDeviceType::KestroLA) {
        return QString();
    }
    return QStringLiteral("%1%2\\%3")
        .arg(device.diskPath, QLatin1String(kConfigurationFolder), QLatin1String(kFileName));
}

QString newConnectionName(const KestroDeviceInfoTag& device) {
    static unsigned connections = 0;
    return QStringLiteral("usb-%1-%2")
        .arg(QChar::fromLatin1(device.driveLetter))
        .arg(++connections);
}

}  // namespace

void MainWindow::_zraUsbSettingInit(KestroDeviceInfoTag& device, QString& databasePath) {
    databasePath = databasePathOf(device);
    if (!databasePath.isEmpty()) {
        qCDebug(mendorUiLog) << "_zraUsbSettingInit : qsDatabasePath=" << databasePath;
        const QString hostPath = platformPath(databasePath);
        if (QFileInfo::exists(hostPath)) {
            device.database = std::make_shared<ZraSettingDatabase>(
                hostPath, newConnectionName(device), _getDeviceDisplayName(device),
                platformWritePath(databasePath).isEmpty());
            device.database->open("_zraUsbSettingInit", ZraSettingDatabase::OpenMode::ExistingOnly);
        } else {
            qCDebug(mendorUiLog, "_zraUsbSettingInit : dataPathForUsb isn't' exist");
        }
    }
    _getKestroProtectionSwitchFromDb(device);
    _getKestroProtectionPasswordFromDb(device);
    if (!device.bIsLocked) {
        device.password.clear();
    }
}

void MainWindow::_getKestroProtectionSwitchFromDb(KestroDeviceInfoTag& device) {
    device.bIsLocked = false;
    if (device.database == nullptr) {
        return;
    }
    if (const auto value =
            device.database->readOrAddColumn(kSwitchColumn, kSwitchColumnType, kUnlocked)) {
        device.bIsLocked = value->toInt() != kUnlocked;
    }
}

void MainWindow::_getKestroProtectionPasswordFromDb(KestroDeviceInfoTag& device) {
    device.password.clear();
    if (device.database == nullptr) {
        return;
    }
    if (const auto value = device.database->readOrAddColumn(kPasswordColumn, kPasswordColumnType,
                                                            QStringLiteral(""))) {
        device.password = value->toString();
    }
}

void MainWindow::_setKestroProtectionSwitchToDb(KestroDeviceInfoTag& device) {
    if (device.database != nullptr) {
        device.database->writeColumn(kSwitchColumn, kSwitchColumnType,
                                     device.bIsLocked ? kLocked : kUnlocked);
    }
}

void MainWindow::_setKestroProtectionPasswordToDb(KestroDeviceInfoTag& device) {
    if (device.database != nullptr) {
        device.database->writeColumn(kPasswordColumn, kPasswordColumnType, device.password);
    }
}

// Without a path nothing is created: SQLite would open a private temporary database that keeps
// nothing, and a lock "stored" there would be lost while reported as saved.
void MainWindow::_restartUsbDbSetting(KestroDeviceInfoTag& device, const QString& databasePath) {
    if (device.database != nullptr && device.database->ensureOpen()) {
        return;
    }
    if (databasePath.isEmpty()) {
        qCDebug(mendorUiLog) << "_restartUsbDbSetting: no database path for usb => "
                             << _getDeviceDisplayName(device);
        return;
    }
    device.database = std::make_shared<ZraSettingDatabase>(
        platformPath(databasePath), newConnectionName(device), _getDeviceDisplayName(device),
        platformWritePath(databasePath).isEmpty());
    if (!device.database->open("_restartUsbDbSetting")) {
        return;
    }
    _setKestroProtectionSwitchToDb(device);
    _setKestroProtectionPasswordToDb(device);
}

// Every copy of the record shares the connection: closing it here closes it for all of them.
void MainWindow::removeUsbDb(std::shared_ptr<ZraSettingDatabase>& database) {
    if (database == nullptr) {
        return;
    }
    if (database->isOpen()) {
        qCDebug(mendorUiLog, "removeUsbDb : remove db");
    }
    database->close();
    database.reset();
}

void MainWindow::_removeUsbDbFile(KestroDeviceInfoTag& device, const QString& databasePath) {
    removeUsbDb(device.database);
    if (databasePath.isEmpty()) {
        return;
    }
    const QString hostPath = platformWritePath(databasePath);
    if (!hostPath.isEmpty() && QFileInfo::exists(hostPath)) {
        QFile::remove(hostPath);
    }
}
