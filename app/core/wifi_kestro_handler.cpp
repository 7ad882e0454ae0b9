// The Wi-Fi dongle handler: the callback bridge, the dispatch of response codes, the connection
// state and its polling, and the dongle's identity answers.
#include "core/wifi_kestro_handler.h"

#include <QCoreApplication>
#include <QDebug>
#include <cstring>

#include "core/callback_gate.h"
#include "core/kestro_lib_api.h"
#include "core/ssid_text.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_feature_gates.h"
#include "core/wifi_scan_list.h"
#include "core/zra_setting.h"

namespace {

// Never destroyed: library threads may wait here until the process is gone, whichever way it
// ends.
CallbackGate& wifiGate() {
    static CallbackGate* const gate = new CallbackGate();
    return *gate;
}

// Written once on the GUI thread before the gate opens; read by callbacks after it opened.
CWifiKestroHandler* instance = nullptr;
// Keeps the store when it is set before the handler exists; the constructor then picks it up.
CZRASetting* settingStore = nullptr;

constexpr int kStatePollMs = 2000;
constexpr int kSettingsWaitMs = 500;
// Matches kUserConnectWindowMs, so the poll it schedules falls due about when state reports count
// again. A shorter wait would have its answer dropped and a further 2000 ms poll started.
constexpr int kConnectAnswerWaitMs = 10000;
// After the handler asks for a connection, state reports wait this long before they count.
constexpr qint64 kUserConnectWindowMs = 10000;

// Text of `length` bytes of `data` up to the first zero byte; empty without data.
QString textUpToZero(const char* data, uint32_t length) {
    if (data == nullptr || length == 0) {
        return QString();
    }
    // strnlen never looks past `length`, so the library's text needs no terminating zero.
    return QString::fromLatin1(data, static_cast<qsizetype>(strnlen(data, length)));
}

}  // namespace

extern "C" void CWifiKestroHandler_getResponseCB(uint32_t responseCode) {
    qCDebug(tarpexWifiLog, "CWifiKestroHandler_getResponseCB - responseCode = %d", responseCode);
    // Holds the calling thread until getInstance has stored the handler, so `instance` is set when
    // the event is sent.
    wifiGate().waitUntilOpen();
    // The event can live on the stack because sendEvent returns only after event() has run, on
    // this same thread.
    CWifiKestroResponseEvent event(static_cast<int>(responseCode));
    QCoreApplication::sendEvent(instance, &event);
}

CWifiKestroResponseEvent::~CWifiKestroResponseEvent() = default;

CWifiKestroHandler* CWifiKestroHandler::getInstance() {
    if (instance == nullptr) {
        instance = new CWifiKestroHandler();
        // The gate opens only after `instance` is assigned. The constructor already asks the
        // library for the connection state, and an answer could come back before the assignment.
        wifiGate().open();
    }
    return instance;
}

// Works in either order: before the handler exists the store is only remembered, afterwards it is
// handed over at once. In both cases the handler registers itself as the store's lock device.
void CWifiKestroHandler::setSettingStore(CZRASetting* setting) {
    settingStore = setting;
    if (instance != nullptr) {
        instance->m_setting = setting;
        if (setting != nullptr) {
            setting->setLockDevice(instance);
        }
    }
}

CWifiKestroHandler::CWifiKestroHandler()
    : m_libApi(CKestroLibApi::getInstance()),
      m_setting(settingStore),
      m_isWifiKestro(m_libApi->getIsWifiKestro()) {
    m_stateTimer.setSingleShot(true);
    m_settingsTimer.setSingleShot(true);
    if (m_setting != nullptr) {
        m_setting->setLockDevice(this);
    }
    // Without a Wi-Fi dongle neither the timers nor the response signal are connected: codes that
    // still arrive are emitted but not dispatched here, and no polling starts.
    if (!m_isWifiKestro) {
        return;
    }
    m_libApi->kestroWifi_GetWifiConnectionState();
    connect(&m_stateTimer, &QTimer::timeout, this,
            &CWifiKestroHandler::slot_DetectWifiConnectStateTimeout);
    _startStateTimer(kStatePollMs);
    connect(&m_settingsTimer, &QTimer::timeout, this,
            &CWifiKestroHandler::slot_KestroZiveUpdateSettingsTimeout);
    // The default connection type matters: when event() emits from a thread other than the
    // handler's, the slot is queued to the handler's own thread, so the members are not changed
    // from the library's thread.
    connect(this, &CWifiKestroHandler::sigWifiKestroResponseCode, this,
            &CWifiKestroHandler::slot_WifiKestroResponseCode);
}

bool CWifiKestroHandler::event(QEvent* e) {
    if (e->type() == CWifiKestroResponseEvent::kType) {
        emit sigWifiKestroResponseCode(static_cast<CWifiKestroResponseEvent*>(e)->responseCode());
        return true;
    }
    return QObject::event(e);
}

// A code only announces that an answer is ready. The method chosen here then fetches the answer
// from the library, as _processResponseGetSystemVersion does; unlisted codes are ignored.
void CWifiKestroHandler::slot_WifiKestroResponseCode(int responseCode) {
    qCDebug(tarpexWifiLog, "CWifiKestroHandler::slot_WifiKestroResponseCode : responseCode = %d",
            responseCode);
    switch (responseCode) {
        case ZD_KESTRO_WIFI_RESPONSE_CONNECTION_STATE:
            _processResponseGetWifiConnectionState();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_SET_WIFI_CONNECTION:
            _processResponseSetWifiConnection();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_GET_IP_ADDRESS:
            _processResponseGetKestroWifiIPAddress();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_SET_AP_DEFAULT_INFO:
            _processResponseSetWifiApDefaultInfo();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_GET_AP_DEFAULT_INFO:
            _processResponseGetWifiApDefaultInfo();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_GET_CURRENT_SSID:
            _processResponseGetWifiApCurrentConnectionSSID();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_SCAN_LIST:
            _processResponseReportScanWifiAPSSIDList();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_SET_TARGET_DEVICE_IP:
            _processResponseSetDefaultTargetDeviceIP();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_MODULE_NAME:
            _processResponseGetSystemModuleName();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_SYSTEM_VERSION:
            _processResponseGetSystemVersion();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_WIFI_MAC:
            _processResponseGetDeviceWifiMac();
            break;
        case ZD_KESTRO_WIFI_RESPONSE_GET_GENERAL_DATA:
            _processResponseGetGeneralData();
            break;
        default:
            break;
    }
}

// ---- Connection ----

void CWifiKestroHandler::_startStateTimer(int programMs) {
    // One single-shot timer serves both the regular poll and the longer wait after a connection
    // request, so starting either replaces the other.
    m_stateTimer.stop();
    m_stateTimer.start(hostTimerMs(programMs));
}

// Marks the request as pending, which makes state reports wait. The window they wait for is timed
// from the dongle's answer, when _processResponseSetWifiConnection restarts m_clock.
void CWifiKestroHandler::_askForConnection() {
    m_userConnectPending = true;
    m_wifiConnectState = kConnecting;
    m_libApi->kestroWifi_SetWifiConnection();
}

// The requests of the first answer, in this order: the lock-state query goes before the
// settings query so that its answer is there when the settings arrive.
void CWifiKestroHandler::_startFirstContact() {
    // Set first, so that later state reports do not send these requests again.
    m_firstContactDone = true;
    m_libApi->kestroWifi_TcpCloseAllConnection();
    m_libApi->kestroWifi_GetSystemModuleName();
    m_libApi->kestroWifi_GetSystemVersion();
    m_libApi->kestroWifi_GetDeviceWifiMac();
    getWifiSettingProtectionStateFromDevice();
    m_libApi->kestroWifi_GetWifiApDefaultInfo();
    m_libApi->kestroWifi_SetDeviceDebugOff();
}

// Handles a report in three stages: the first known state triggers the first contact, a report
// inside the window of a pending request is dropped, and any other is adopted and may notify, poll
// or reconnect.
void CWifiKestroHandler::_processResponseGetWifiConnectionState() {
    uint32_t state = static_cast<uint32_t>(m_libApi->kestroWifi_ResponseWifiConnectionState());
    qCDebug(
        tarpexWifiLog,
        "_processResponseGetWifiConnectionState : wifiConnectState = %d, m_wifiConnectState = %d",
        state, m_wifiConnectState);
    // An unknown state leaves the first contact open, and slot_DetectWifiConnectStateTimeout keeps
    // asking until a known one arrives.
    if (state != kUnknown && !m_firstContactDone) {
        _startFirstContact();
        if (state == kNotConnected) {
            _askForConnection();
            // The local copy must follow the request. Left at kNotConnected, it would differ from
            // m_wifiConnectState once past the window check and send a second request from the
            // retry branch below.
            state = kConnecting;
        }
        m_stateTimer.stop();
        emit sigNotifyConnectToKestroDevice();
    }
    // Within the window a kNotConnected report would look like a change from kConnecting and set
    // off another request, so it is not evaluated yet.
    if (m_userConnectPending) {
        if (m_clock.elapsedMs() < kUserConnectWindowMs) {
            // A running timer is left alone, so a report in between does not cut the 10000 ms wait
            // down to 2000 ms.
            if (!m_stateTimer.isActive()) {
                _startStateTimer(kStatePollMs);
            }
            return;
        }
        m_userConnectPending = false;
    }
    bool changed = false;
    if (state != m_wifiConnectState) {
        qCDebug(tarpexWifiLog, "wifiConnectState change from %d to %d", m_wifiConnectState, state);
        m_wifiConnectState = state;
        changed = true;
        // Only final states are told, and only once the settings are known; before that,
        // _processResponseGetWifiApDefaultInfo tells the result when they arrive.
        if (m_settingsRequested && (state == kNotConnected || state == kConnected) &&
            m_settingsKnown) {
            _notifyConnectResult();
        }
        if (state == kConnected) {
            // Refreshes the settings for the network now in use; their answer also notifies the
            // pages. No further poll is started for a connected dongle.
            m_libApi->kestroWifi_GetWifiApDefaultInfo();
            return;
        }
    }
    if (state == kConnecting) {
        _startStateTimer(kStatePollMs);
    } else if (state == kNotConnected && changed && m_firstContactDone) {
        // Reached only on a change to kNotConnected. The request sets the state back to
        // kConnecting, so the next such report counts as a change and retries again. After a
        // failed request or refused settings the state is already kNotConnected, and a matching
        // report starts no retry.
        qCDebug(tarpexWifiLog, "_processResponseGetWifiConnectionState : retry connect wifi");
        _askForConnection();
    }
}

void CWifiKestroHandler::_processResponseSetWifiConnection() {
    if (m_libApi->kestroWifi_ResponseSetWifiConnection() == ZD_KESTRO_WIFI_RESULT_FAILED) {
        m_wifiConnectState = kNotConnected;
        _notifyConnectResult();
        return;
    }
    m_wifiConnectState = kConnecting;
    m_stateTimer.stop();
    if (m_userConnectPending) {
        // The window starts with the dongle's answer, not with the request, so a slow answer does
        // not use it up.
        m_clock.restart();
        _startStateTimer(kConnectAnswerWaitMs);
    } else {
        _startStateTimer(kStatePollMs);
    }
}

// A push the library or the dongle refused leaves the dongle on its old network: asking for a
// connection now would report that network as the outcome of the push. The push is told as not
// connected instead, and the dongle's settings are asked for again so that the held ones are
// the dongle's once more.
void CWifiKestroHandler::_processResponseSetWifiApDefaultInfo() {
    if (m_libApi->kestroWifi_ResponseSetWifiApDefaultInfo() == ZD_KESTRO_WIFI_RESULT_FAILED) {
        qCDebug(tarpexWifiLog,
                "_processResponseSetWifiApDefaultInfo : the dongle refused the settings");
        // With nothing pending, the next state report counts at once instead of waiting for the
        // window.
        m_userConnectPending = false;
        m_wifiConnectState = kNotConnected;
        _notifyConnectResult();
        m_libApi->kestroWifi_GetWifiApDefaultInfo();
        return;
    }
    _askForConnection();
}

// When the dongle is already connected, a new target address needs no new Wi-Fi connection, so
// settings and result are told directly. Otherwise a connection is requested and later state
// reports bring the result.
void CWifiKestroHandler::_processResponseSetDefaultTargetDeviceIP() {
    if (m_wifiConnectState == kConnected) {
        _notifySettings();
        _notifyConnectResult();
    } else {
        _askForConnection();
    }
}

void CWifiKestroHandler::slot_DetectWifiConnectStateTimeout() {
    m_libApi->kestroWifi_GetWifiConnectionState();
    // Before the first contact the timer must restart itself, since an answer may be missing or
    // unknown. Afterwards the handling of each state report decides whether to poll again.
    if (!m_firstContactDone) {
        _startStateTimer(kStatePollMs);
    }
}

void CWifiKestroHandler::_processGetDriverState() {
    if (!m_libApi->kestroWifi_GetDriverState()) {
        m_noDriverReported = true;
        qCDebug(tarpexWifiLog, "_processGetDriverState : notify GUI to KestroZive no driver");
        emit sigKesroZiveNoDriver();
    }
}

void CWifiKestroHandler::getKestroZiveSettings() {
    // Opens the way for both notify methods, which stay silent until someone has asked. From here
    // on, later settings and results are emitted as they arrive, too.
    m_settingsRequested = true;
    _processGetDriverState();
    _notifyWhenSettingsKnown();
}

void CWifiKestroHandler::slot_KestroZiveUpdateSettingsTimeout() {
    _notifyWhenSettingsKnown();
}

// The settings timer only waits for the settings to arrive; it does not ask again.
void CWifiKestroHandler::_notifyWhenSettingsKnown() {
    // Settings already held are told at once; otherwise the timeout slot comes back here every 500
    // ms until m_settingsKnown is set.
    if (m_settingsKnown) {
        _notifySettings();
        _notifyConnectResult();
        return;
    }
    m_settingsTimer.stop();
    m_settingsTimer.start(hostTimerMs(kSettingsWaitMs));
}

void CWifiKestroHandler::_notifySettings() {
    if (!m_settingsRequested) {
        return;
    }
    // The settings may arrive while the wait is still running; without the stop, its timeout would
    // emit them a second time.
    m_settingsTimer.stop();
    emit sigKestroZiveSettings({m_ip, m_ssid, m_name, m_password, m_securityMode});
}

// Each result is told once per change.
void CWifiKestroHandler::_notifyConnectResult() {
    // Returning before m_notifyUIWifiConnectState is touched keeps an untold result pending, so it
    // is still emitted after the first request for settings.
    if (!m_settingsRequested) {
        return;
    }
    // Connecting is not a result and emits nothing. Once true has been told, connected,
    // connecting, connected stays silent, while connected, not connected, connected emits false
    // and then true.
    if (m_wifiConnectState == kConnected && m_notifyUIWifiConnectState != kConnected) {
        qCDebug(tarpexWifiLog, "==== %s : %d , m_notifyUIWifiConnectState to connect", __func__,
                __LINE__);
        m_notifyUIWifiConnectState = kConnected;
        emit sigKestroZiveConnectResult(true);
    } else if (m_wifiConnectState == kNotConnected && m_notifyUIWifiConnectState != kNotConnected) {
        qCDebug(tarpexWifiLog, "==== %s : %d , m_notifyUIWifiConnectState to disconnect", __func__,
                __LINE__);
        m_notifyUIWifiConnectState = kNotConnected;
        emit sigKestroZiveConnectResult(false);
    }
}

// ---- Answers of the dongle ----

void CWifiKestroHandler::_processResponseGetKestroWifiIPAddress() {
    m_libApi->kestroWifi_ResponseGetKestroWifiIPAddress(m_ownAddress.data());
}

void CWifiKestroHandler::_processResponseGetWifiApDefaultInfo() {
    tZd_KestroWifi_WifiApInfoTag info{};
    m_libApi->kestroWifi_ResponseGetWifiApDefaultInfo(&info);
    // An all-zero address means no usable settings: the held ones are emptied, m_settingsKnown is
    // left as it is and nobody is notified, so a running settings wait goes on.
    if (info.ipAddr[0] == 0 && info.ipAddr[1] == 0 && info.ipAddr[2] == 0 && info.ipAddr[3] == 0) {
        qCDebug(tarpexWifiLog, "_processResponseGetWifiApDefaultInfo : get default value failed");
        m_ip.clear();
        m_ssid.clear();
        m_password.clear();
        m_name.clear();
        m_securityMode = 0;
        m_mode8021x = 0;
        m_libApi->kestroWifi_FreeWifiApDefaultInfoData(&info);
        return;
    }
    m_ip = QStringLiteral("%1.%2.%3.%4")
               .arg(info.ipAddr[0])
               .arg(info.ipAddr[1])
               .arg(info.ipAddr[2])
               .arg(info.ipAddr[3]);
    qCDebug(tarpexWifiLog, "wifi kestro default ip= %d.%d.%d.%d", info.ipAddr[0], info.ipAddr[1],
            info.ipAddr[2], info.ipAddr[3]);
    // The Latin-1 conversion maps each byte to one character, so decodeSsidFromDevice still sees
    // the bytes as the dongle sent them.
    m_ssid = decodeSsidFromDevice(textUpToZero(info.pSsid, info.ssidLen));
    if (m_ssid.isEmpty()) {
        qCDebug(tarpexWifiLog, "wifi kestro default ssid is none");
    } else {
        qCDebug(tarpexWifiLog, "wifi kestro default ssid = %s", qUtf8Printable(m_ssid));
    }
    const QString password = textUpToZero(info.pPwd, info.pwdLen);
    // Logs only whether a password is present, which keeps its text out of the log.
    qCDebug(tarpexWifiLog, password.isEmpty() ? "wifi kestro default password is none"
                                              : "wifi kestro default password is get");
    // A password reported along with security mode 0 is dropped, so an open network is shown
    // without one.
    m_password = info.securityMode != 0 ? password : QString();
    m_name = textUpToZero(info.pName, info.nameLen);
    qCDebug(tarpexWifiLog, m_name.isEmpty() ? "wifi kestro default name is none"
                                            : "wifi kestro default name is get");
    m_securityMode = info.securityMode;
    m_mode8021x = info.mode8021x;
    qCDebug(tarpexWifiLog, "wifi kestro default securityMode = %d", m_securityMode);
    qCDebug(tarpexWifiLog, "wifi kestro default 802.1xmode = %d", m_mode8021x);
    // Released only now because `info` points to the library's buffers; the members hold their own
    // copies of the texts. The failure path above has to release them as well.
    m_libApi->kestroWifi_FreeWifiApDefaultInfoData(&info);

    // The lock is synchronised once, with the first usable settings; later answers only refresh
    // the members and notify.
    if (!m_settingsKnown) {
        m_settingsKnown = true;
        _synchroniseSettingsLock();
    }
    _notifySettings();
    _notifyConnectResult();
}

// The current SSID is only logged; m_ssid keeps the name from the stored settings.
void CWifiKestroHandler::_processResponseGetWifiApCurrentConnectionSSID() {
    tZd_KestroWifi_WifiApSSIDInfoTag info{};
    m_libApi->kestroWifi_ResponseGetWifiApCurrentConnectionSSID(&info);
    const QString ssid = textUpToZero(info.pSsid, info.ssidLen);
    if (!ssid.isEmpty()) {
        qCDebug(tarpexWifiLog, "wifi kestro ap ssid = %s", qUtf8Printable(ssid));
    } else {
        qCDebug(tarpexWifiLog, "wifi kestro ap ssid no get");
    }
    m_libApi->kestroWifi_FreeWifiApCurrentConnectionSSID(&info);
}

void CWifiKestroHandler::getReportScanWifiApSSIDList() {
    m_libApi->kestroWifi_ReportScanWifiApSSIDList();
}

void CWifiKestroHandler::_processResponseReportScanWifiAPSSIDList() {
    // Cleared first, so a scan without data emits an empty list rather than the previous one.
    m_ssidList.clear();
    tZd_KestroWifi_ScanWifiApSSIDListTag answer{};
    m_libApi->kestroWifi_ResponseReportScanWifiAPSSIDList(&answer);
    if (answer.pBuf != nullptr && answer.bufLen != 0) {
        m_ssidList = orderScanList(parseScanAnswer(answer.pBuf, answer.bufLen));
    }
    for (qsizetype i = 0; i < m_ssidList.size(); ++i) {
        qCDebug(tarpexWifiLog) << "i=" << i << ", strength=" << m_ssidList[i].strength
                               << ", ssid=" << m_ssidList[i].ssid;
    }
    // The buffer is released after parsing, also when the answer was empty. The signal follows in
    // every case, so whoever asked for the scan gets an answer.
    m_libApi->kestroWifi_FreeScanWifiAPSSIDList(&answer);
    emit sigPutWifiApSSIDSpotList(m_ssidList);
}

void CWifiKestroHandler::_processResponseGetSystemModuleName() {
    tZd_KestroWifi_SystemMoudleNameTag name{};
    m_libApi->kestroWifi_ResponseGetSystemModuleName(&name);
    // An empty name matches no module, so the feature gates then answer as for a dongle that has
    // not reported yet.
    m_moduleName = textUpToZero(name.pModuleName, name.moduleNameLen);
    if (m_moduleName.isEmpty()) {
        qCDebug(tarpexWifiLog,
                "_processResponseGetSystemModuleName : get kestro zive module name failed");
    } else {
        qCDebug(tarpexWifiLog) << "_processResponseGetSystemModuleName : kestro zive module name = "
                               << m_moduleName;
    }
    m_libApi->kestroWifi_FreeSystemModuleName(&name);
}

void CWifiKestroHandler::_processResponseGetSystemVersion() {
    // Reset first, so a failed query leaves zeros and not the version read before.
    m_version = {};
    m_libApi->kestroWifi_ResponseGetSystemVersion(m_version.data());
    // The bytes are added as int, so the sum cannot wrap to 0: 128 + 128 gives 256. Only four zero
    // bytes count as a failure.
    if (m_version[0] + m_version[1] + m_version[2] + m_version[3] == 0) {
        m_fwVersion.clear();
        qCDebug(tarpexWifiLog, "_processResponseGetSystemVersion : get kestro zive version failed");
        return;
    }
    m_fwVersion = QStringLiteral("%1.%2.%3.%4")
                      .arg(m_version[0])
                      .arg(m_version[1])
                      .arg(m_version[2])
                      .arg(m_version[3]);
    qCDebug(tarpexWifiLog) << "_processResponseGetSystemVersion : get kestro zive version ="
                           << m_fwVersion;
}

void CWifiKestroHandler::_processResponseGetDeviceWifiMac() {
    m_macText.clear();
    m_mac = {};
    m_libApi->kestroWifi_ResponseGetDeviceWifiMac(m_mac.data());
    QStringList parts;
    bool allZero = true;
    for (const uint8_t byte : m_mac) {
        allZero = allZero && byte == 0;
        // Two hex digits with a leading zero: byte 10 becomes "0a", so each byte keeps its width
        // in the joined address.
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    // An address of zeros counts as not received, and m_macText stays empty.
    if (allZero) {
        qCDebug(tarpexWifiLog, "_processResponseGetDeviceWifiMac : get wifi mac address failed");
        return;
    }
    m_macText = parts.join(QLatin1Char(':'));
    qCDebug(tarpexWifiLog) << "_processResponseGetDeviceWifiMac : get wifi mac address ="
                           << m_macText;
}

// ---- Feature gates ----

bool CWifiKestroHandler::isSupportGeneralDataCMD() const {
    // The gates read the name and version held at the moment of the call. Both arrive after the
    // first contact, so an early answer can change and should be asked for again, not kept.
    return supportsGeneralData(m_moduleName, m_version);
}

bool CWifiKestroHandler::isSupportWifiSecurity802_1x() const {
    return supportsWifiSecurity8021x(m_moduleName, m_version);
}

bool CWifiKestroHandler::checkIsSupportSecurityMode(uint securityMode) const {
    return supportsSecurityMode(m_moduleName, m_version, securityMode);
}

bool CWifiKestroHandler::isSupportNewLedControl() const {
    return supportsNewLedControl(m_moduleName, m_version);
}
