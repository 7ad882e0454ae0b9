// The Wi-Fi dongle handler: sending the settings the user chose to the dongle.
#include <QByteArray>
#include <QDebug>
#include <algorithm>
#include <iterator>

#include "core/kestro_lib_api.h"
#include "core/ssid_text.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"

namespace {

constexpr int kSameSettingsWaitMs = 2000;
constexpr uint8_t kFirst8021xSecurityMode = 5;
// The 802.1X mode sent with every 802.1X security mode.
constexpr uint8_t k8021xMode = 2;

// Equal texts count as unchanged only when there is a text.
bool sameNonEmpty(const QString& entered, const QString& held) {
    // An empty address or SSID therefore never counts as unchanged.
    return !entered.isEmpty() && entered == held;
}

// Two empty texts match here, since a network may have neither password nor user name.
bool sameOrBothEmpty(const QString& entered, const QString& held) {
    return entered == held;
}

// A text as the library takes it: Latin-1 bytes and their length; no pointer for no text.
void fillText(const QByteArray& bytes, char*& text, uint32_t& length) {
    // The pointer borrows the array's buffer, so the array must stay alive and unchanged until the
    // library call returns.
    text = bytes.isEmpty() ? nullptr : const_cast<char*>(bytes.constData());
    length = static_cast<uint32_t>(bytes.size());
}

}  // namespace

// Compares the entered settings with the held ones and takes one of three ways: nothing changed
// starts a timer, a new address alone is sent by itself, and anything else sends the whole record
// and waits for a connection.
void CWifiKestroHandler::setWifiApDefaultInfo(WifiKestro_WifApInfo info) {
    const bool ipSame = sameNonEmpty(info.ip, m_ip);
    if (!info.ssid.isEmpty()) {
        qCDebug(tarpexWifiLog) << "wifiApInfo.qsSsid=" << info.ssid;
        // Encoding comes before the comparison because m_ssid is stored from this encoded form.
        info.ssid = encodeSsidForDevice(info.ssid);
    }
    const bool ssidSame = sameNonEmpty(info.ssid, m_ssid);

    bool passwordSame = sameOrBothEmpty(info.password, m_password);
    // For an open network an emptied password is no change in itself. The held one is forgotten; a
    // changed security mode still causes a full send below.
    if (!passwordSame && info.password.isEmpty() && info.securityMode == 0) {
        m_password.clear();
        passwordSame = true;
    }
    const bool nameSame = sameOrBothEmpty(info.name, m_name);

    bool mode8021xSame = true;
    if (info.securityMode >= kFirst8021xSecurityMode) {
        // Compare before the next line overwrites the entered value: mode 5 entered with 802.1X
        // mode 0 counts as changed, although 2 is what gets sent.
        mode8021xSame = info.mode8021x == k8021xMode && info.mode8021x == m_mode8021x;
        info.mode8021x = k8021xMode;
    } else {
        info.mode8021x = 0;
    }
    qCDebug(tarpexWifiLog) << "wifiApInfo.qsSsid=" << info.ssid;

    m_notifyUIWifiConnectState = kUnknown;
    CSystemUtil* const util = CSystemUtil::getInstance();
    // Unless the dongle is connected, even identical settings are sent in full, so the user can
    // try again.
    if (m_wifiConnectState == kConnected && ssidSame && passwordSame && nameSame &&
        info.securityMode == m_securityMode && mode8021xSame) {
        if (ipSame) {
            qCDebug(tarpexWifiLog, "setWifiApDefaultInfo : data same as default value");
            m_settingsTimer.stop();
            m_settingsTimer.start(hostTimerMs(kSameSettingsWaitMs));
            return;
        }
        // Only the address changes on this path; the connection state stays connected.
        m_ip = info.ip;
        unsigned char address[4] = {};
        util->IPv4StrToUC(m_ip, address);
        m_libApi->kestroWifi_SetDefaultTargetDeviceIP(address);
        return;
    }

    m_ip = info.ip;
    m_ssid = info.ssid;
    m_password = info.password;
    m_name = info.name;
    m_securityMode = info.securityMode;
    m_mode8021x = info.mode8021x;

    tZd_KestroWifi_WifiApInfoTag record{};
    unsigned char address[4] = {};
    util->IPv4StrToUC(m_ip, address);
    std::copy(std::begin(address), std::end(address), record.ipAddr);
    record.securityMode = m_securityMode;
    record.mode8021x = m_mode8021x;
    // The library copies the record before the call returns.
    const QByteArray ssid = m_ssid.toLatin1();
    const QByteArray password = m_password.toLatin1();
    const QByteArray name = m_name.toLatin1();
    fillText(ssid, record.pSsid, record.ssidLen);
    fillText(password, record.pPwd, record.pwdLen);
    fillText(name, record.pName, record.nameLen);

    // These fields are set before the request, so they are in place when its answer is handled.
    // While the state is connecting, another call fails the test for unchanged settings and sends
    // everything again.
    m_userConnectPending = true;
    m_clock.restart();
    m_wifiConnectState = kConnecting;
    m_libApi->kestroWifi_SetWifiApDefaultInfo(&record);
}
