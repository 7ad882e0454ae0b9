// The Wi-Fi dongle handler: the settings lock. Dongles whose firmware handles general data keep
// the lock themselves as the item "WIFI_PROTECTION" (value "0", or "1" followed by the password);
// older ones keep it in the settings database on the dongle volume. Once per run, when the
// dongle's settings first arrive, the lock moves out of the database into a dongle that can
// hold it. Passwords are never logged.
#include <QByteArray>
#include <QDebug>
#include <array>

#include "core/kestro_lib_api.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"

namespace {

constexpr char kProtectionItemName[] = "WIFI_PROTECTION";
constexpr uint32_t kProtectionItemNameLength = sizeof kProtectionItemName - 1;
constexpr char kLockOff = '0';
constexpr char kLockOn = '1';

// The record that names the item; the library reads the name and fills the data.
struct ProtectionItem {
    std::array<char, sizeof kProtectionItemName> name{};
    tZd_KestroWifi_GeneralDataInfoTag record{};

    ProtectionItem() {
        std::copy(std::begin(kProtectionItemName), std::end(kProtectionItemName), name.begin());
        record.pName = name.data();
        record.nameLen = kProtectionItemNameLength;
    }
};

const char* trueOrFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void CWifiKestroHandler::getWifiSettingProtectionStateFromDevice() {
    qCDebug(tarpexWifiLog, "getWifiSettingProtectionStateFromDevice : info.nameLen = %d",
            kProtectionItemNameLength);
    ProtectionItem item;
    m_libApi->kestroWifi_GetGeneralData(&item.record);
}

// Only the two forms count: "0", or "1" with a password. Anything else (an error, no value, a
// lone "1") leaves the dongle's lock state unknown.
void CWifiKestroHandler::_processResponseGetGeneralData() {
    ProtectionItem item;
    const int32_t result = m_libApi->kestroWifi_ResponseGetGeneralData(&item.record);
    const QByteArray value = result == 0 && item.record.pData != nullptr
                                 ? QByteArray(reinterpret_cast<const char*>(item.record.pData),
                                              static_cast<qsizetype>(item.record.dataLen))
                                 : QByteArray();
    m_libApi->kestroWifi_FreeGetGeneralData(&item.record);

    m_lockStateValid = false;
    if (value.size() == 1 && value[0] == kLockOff) {
        m_lockOn = false;
        m_lockPassword.clear();
        m_lockStateValid = true;
    } else if (value.size() > 1 && value[0] == kLockOn) {
        const QByteArray password = value.mid(1);
        const qsizetype end = password.indexOf('\0');
        m_lockOn = true;
        m_lockPassword = QString::fromLatin1(end < 0 ? password : password.left(end));
        m_lockStateValid = true;
    }
    if (!m_lockStateValid || m_setting == nullptr || m_setting->isUsbDbOpen()) {
        return;
    }
    if (m_setting->getIsTestMode()) {
        qCDebug(tarpexWifiLog, "_processResponseGetGeneralData : bIsProtection = %s",
                trueOrFalse(m_lockOn));
    }
    m_setting->updateWifiSettingProtectionStateFromDevice(m_lockOn, m_lockPassword);
}

bool CWifiKestroHandler::setWifiSettingProtectionStateToDevice(bool on, QString& password) {
    if (!isSupportGeneralDataCMD()) {
        return false;
    }
    QByteArray value(1, on ? kLockOn : kLockOff);
    if (on) {
        value += password.toLatin1();
    }
    ProtectionItem item;
    item.record.pData = reinterpret_cast<uint8_t*>(value.data());
    item.record.dataLen = static_cast<uint32_t>(value.size());
    return m_libApi->kestroWifi_SaveGeneralData(&item.record) == 0;
}

void CWifiKestroHandler::setUnLockWifiSettingProtrction() {
    if (isSupportGeneralDataCMD() && !m_settingsKnown) {
        m_unlockPending = true;
    }
}

// Decides, once, which home of the lock wins. A lock state that the dongle did not report (no
// answer, an error, a value of neither form) is never taken for "off": without a database to
// take the state from, the dongle keeps its lock untouched.
void CWifiKestroHandler::_synchroniseSettingsLock() {
    if (m_setting == nullptr) {
        return;
    }
    if (!isSupportGeneralDataCMD()) {
        m_setting->restartUsbDbSetting();
    } else if (m_unlockPending) {
        qCDebug(tarpexWifiLog,
                "_processResponseGetWifiApDefaultInfo : setWifiSettingProtectionStateToDevice from "
                "reset");
        QString noPassword;
        setWifiSettingProtectionStateToDevice(false, noPassword);
        m_setting->removeUsbDb();
    } else if (m_setting->isUsbDbOpen()) {
        qCDebug(tarpexWifiLog,
                "_processResponseGetWifiApDefaultInfo : setWifiSettingProtectionStateToDevice from "
                "db");
        const bool on = m_setting->getKestroZiveProtectionSwitch();
        QString password = m_setting->getKestroZiveProtectionPassword();
        if (m_setting->getIsTestMode()) {
            qCDebug(tarpexWifiLog, "_processResponseGetWifiApDefaultInfo : bIsProtection = %s",
                    trueOrFalse(on));
        }
        setWifiSettingProtectionStateToDevice(on, password);
        m_setting->removeUsbDb();
    } else if (m_lockStateValid) {
        m_setting->removeUsbDb();
    } else {
        qCDebug(tarpexWifiLog,
                "_processResponseGetWifiApDefaultInfo : lock state of the dongle unknown, kept");
    }
    m_unlockPending = false;
}
