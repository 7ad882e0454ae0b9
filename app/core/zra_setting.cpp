/*
 * Holds the settings lock, a switch and a password, in memory and keeps it in step with a dongle
 * or a settings database. Construction opens an existing database and reads the lock from it. A
 * change made in the program goes to the lock device, if that handles general data, and to the
 * database if open. A state reported by the dongle replaces the one in memory and removes the
 * database. The first object constructed becomes the shared instance.
 */
#include "core/zra_setting.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include "core/kestro_lib_api.h"
#include "core/platform_paths.h"
#include "core/program_version.h"
#include "core/settings_lock_device.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/zra_setting_database.h"
#include "core/zra_setting_format.h"

using namespace zra_setting;

namespace {

// KestroOne devices carry no settings database.
constexpr int kKestroOneDeviceModel = 7;
constexpr char kTestModeMarkerName[] = "velmotest";

// Splits the version at its dots: "2.5.1" would give 2, 5, 1, 0. A part that is not a number
// becomes 0, and parts after the fourth are ignored.
std::array<quint32, 4> programVersionNumbers() {
    std::array<quint32, 4> numbers{};
    const QStringList parts = QString::fromLatin1(kProgramVersion).split(QLatin1Char('.'));
    for (size_t i = 0; i < numbers.size() && i < static_cast<size_t>(parts.size()); ++i) {
        numbers[i] = parts[static_cast<qsizetype>(i)].toUInt();
    }
    return numbers;
}

// Only the marker's existence counts, not its content. An empty home path means no test mode,
// rather than a lookup at the root.
bool testModeMarkerExists() {
    const QString home = platformHomePath();
    return !home.isEmpty() && QFileInfo::exists(platformPath(QStringLiteral("%1/%2").arg(
                                  home, QLatin1String(kTestModeMarkerName))));
}

}  // namespace

CZRASetting::CZRASetting(const ZraRunFacts& facts, QObject* parent)
    : QObject(parent),
      m_appVersion(programVersionNumbers()),
      m_isTestMode(testModeMarkerExists()),
      m_deviceModel(facts.deviceModel),
      m_isAppFromHDD(facts.appFromHDD),
      m_isWifiKestro(facts.wifiKestro) {
    qCDebug(tarpexCoreLog, "app version = %s\n", kProgramVersion);
    // The database object must exist before the three calls below, and opening must come before
    // the two reads.
    m_usbDb = std::make_unique<ZraSettingDatabase>(
        platformPath(QStringLiteral("%1/%2").arg(_usbDbFolder(), QLatin1String(kFileName))));
    _zraUsbSettingInit();
    _kestroZiveProtectionSwitchInit();
    _kestroZiveProtectionPasswordInit();
    if (s_instance == nullptr) {
        s_instance = this;
    }
}

CZRASetting::~CZRASetting() {
    // Destroying an object that is not the shared one must leave the shared pointer alone.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

CZRASetting* CZRASetting::s_instance = nullptr;

// The constructor registers the new object in s_instance, so the pointer from new need not be
// stored here.
CZRASetting* CZRASetting::getInstance() {
    if (s_instance == nullptr) {
        CKestroLibApi* const libApi = CKestroLibApi::getInstance();
        // Lives until the process ends.
        new CZRASetting({.deviceModel = libApi->getDeviceModel(),
                         .appFromHDD = libApi->getIsAppFromHDD(),
                         .wifiKestro = libApi->getIsWifiKestro()});
    }
    return s_instance;
}

// When this is false the database is neither opened at construction nor restarted later, and the
// lock lives in memory and, where supported, in the dongle.
bool CZRASetting::_usesUsbDb() const {
    return m_deviceModel != kKestroOneDeviceModel && !m_isAppFromHDD;
}

QString CZRASetting::_usbDbFolder() const {
    return CSystemUtil::getInstance()->getUsbDataPath();
}

bool CZRASetting::getKestroZiveProtectionSwitch() const {
    return m_protectionSwitch == kLocked;
}

bool CZRASetting::isUsbDbOpen() const {
    return m_usbDb->isOpen();
}

// The database is opened only when the dongle already has one; it is never created here.
void CZRASetting::_zraUsbSettingInit() {
    qCDebug(tarpexCoreLog, "_zraUsbSettingInit");
    if (!_usesUsbDb()) {
        return;
    }
    const QString folder = _usbDbFolder();
    qCDebug(tarpexCoreLog) << "_zraUsbSettingInit : getUsbDataPath=" << folder;
    const QString path =
        platformPath(QStringLiteral("%1/%2").arg(folder, QLatin1String(kFileName)));
    if (!QFileInfo::exists(path)) {
        qCDebug(tarpexCoreLog) << "_zraUsbSettingInit : dataPathForUsb isn't' exist"
                               << m_usbDb->isOpen();
        return;
    }
    m_usbDb->open("_zraUsbSettingInit");
    qCDebug(tarpexCoreLog) << "_zraUsbSettingInit : dataPathForUsb is exist" << m_usbDb->isOpen();
}

// Without a value to read, the lock counts as off.
void CZRASetting::_kestroZiveProtectionSwitchInit() {
    const auto value = m_usbDb->readOrAddColumn(kSwitchColumn, kSwitchColumnType, kUnlocked);
    m_protectionSwitch = value ? value->toInt() : kUnlocked;
}

void CZRASetting::_kestroZiveProtectionPasswordInit() {
    const auto value =
        m_usbDb->readOrAddColumn(kPasswordColumn, kPasswordColumnType, QStringLiteral(""));
    m_protectionPassword = value ? value->toString() : QString();
}

void CZRASetting::_kestroZiveProtectionSwitchResetToDB() {
    m_usbDb->writeColumn(kSwitchColumn, kSwitchColumnType, m_protectionSwitch);
}

void CZRASetting::_kestroZiveProtectionPasswordResetToDB() {
    m_usbDb->writeColumn(kPasswordColumn, kPasswordColumnType, m_protectionPassword);
}

void CZRASetting::setKestroZiveProtectionState(bool on, const QString& password) {
    // Both parts must match to skip the writes: a lock that stays on with a new password still
    // goes out.
    if (on == getKestroZiveProtectionSwitch() && password == m_protectionPassword) {
        return;
    }
    m_protectionSwitch = on ? kLocked : kUnlocked;
    m_protectionPassword = password;
    if (m_lockDevice != nullptr && m_lockDevice->isSupportGeneralDataCMD()) {
        // The device interface takes a modifiable reference, so it gets a copy and cannot alter
        // the caller's password.
        QString sent = password;
        m_lockDevice->setWifiSettingProtectionStateToDevice(on, sent);
    }
    if (m_usbDb->isOpen()) {
        m_usbDb->updateColumn(kSwitchColumn, m_protectionSwitch);
        m_usbDb->updateColumn(kPasswordColumn, m_protectionPassword);
    }
}

// Takes the dongle's state without sending it back, unlike setKestroZiveProtectionState. An
// unlocked state drops any password given with it, and the database goes because the dongle now
// holds the lock.
void CZRASetting::updateWifiSettingProtectionStateFromDevice(bool on, const QString& password) {
    m_protectionSwitch = on ? kLocked : kUnlocked;
    m_protectionPassword = on ? password : QString();
    qCDebug(tarpexCoreLog, "updateWifiSettingProtectionStateFromDevice - try to removeUsbDb");
    removeUsbDb();
}

void CZRASetting::restartUsbDbSetting() {
    // A database that is open, or can be opened again, is left as it is; memory is not written
    // over it.
    if (!_usesUsbDb() || m_usbDb->ensureOpen()) {
        return;
    }
    qCDebug(tarpexCoreLog) << "restartUsbDbSetting : getUsbDataPath=" << _usbDbFolder();
    if (!m_usbDb->open("restartUsbDbSetting")) {
        return;
    }
    // Reached only after a fresh open, these writes carry the lock held in memory into the
    // database.
    _kestroZiveProtectionSwitchResetToDB();
    _kestroZiveProtectionPasswordResetToDB();
}

// Only the database goes: the switch and password in memory stay, so the getters still answer with
// the last known lock.
void CZRASetting::removeUsbDb() {
    m_usbDb->remove();
}
