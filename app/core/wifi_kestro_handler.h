// The Wi-Fi dongle handler: carries the library's Wi-Fi response codes to the GUI thread,
// fetches each answer and keeps what the program needs of the dongle (connection state, network
// settings, module name, firmware version, MAC address, settings lock). It makes first contact
// when the dongle first answers, asks for a connection when the dongle is not connected, polls
// the state while it is connecting, pushes the user's settings, keeps the settings lock in step
// between the dongle and the settings database, and reports to the main window by signals.
//
// Everything but the callback and event() runs on the GUI thread; the library's Response and
// Free entries are called from there only, one response at a time. Passwords are never logged.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>

#include "core/dongle_firmware_facts.h"
#include "core/program_time.h"
#include "core/settings_lock_device.h"
#include "core/wifi_access_point_records.h"
#include "core/wifi_kestro_records.h"

class CKestroLibApi;
class CZRASetting;

// The second callback of the library: Wi-Fi response codes.
extern "C" void CWifiKestroHandler_getResponseCB(uint32_t responseCode);

class CWifiKestroResponseEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 110);

    explicit CWifiKestroResponseEvent(int responseCode) : QEvent(kType), m_code(responseCode) {}
    ~CWifiKestroResponseEvent() override;

    int responseCode() const { return m_code; }

  private:
    int m_code;
};

class CWifiKestroHandler : public QObject, public SettingsLockDevice, public DongleFirmwareFacts {
    Q_OBJECT

  public:
    // Connection states: the dongle's own (0 not connected, 1 connected, 2 connecting) and 255
    // unknown; 2 is also set here while the handler waits for a connection it asked for.
    static constexpr uint32_t kNotConnected = 0;
    static constexpr uint32_t kConnected = 1;
    static constexpr uint32_t kConnecting = 2;
    static constexpr uint32_t kUnknown = 255;

    // Creates the singleton on the first call (on the GUI thread) and lets waiting callbacks on.
    static CWifiKestroHandler* getInstance();

    // The settings store whose lock this handler keeps in step with the dongle's. main names it
    // before any window exists; the store learns of the handler as its lock device.
    static void setSettingStore(CZRASetting* setting);

    // The main window asks once for the dongle's settings and connection result; the answers
    // come as sigKestroZiveSettings and sigKestroZiveConnectResult.
    void getKestroZiveSettings();
    // Asks the dongle for a network scan; the list comes as sigPutWifiApSSIDSpotList.
    void getReportScanWifiApSSIDList();
    // Sends the settings the user chose (or only the receiver's address when nothing else
    // changed); the outcome comes as the connection result.
    void setWifiApDefaultInfo(WifiKestro_WifApInfo info);

    // Settings lock: the unlock chord arrived; and writing the lock into the dongle.
    void setUnLockWifiSettingProtrction();
    bool setWifiSettingProtectionStateToDevice(bool on, QString& password) override;

    // Features that depend on the dongle's module and firmware.
    bool isSupportGeneralDataCMD() const override;
    bool isSupportWifiSecurity802_1x() const;
    bool checkIsSupportSecurityMode(uint securityMode) const;
    bool isSupportNewLedControl() const;

    QString getKestroZiveFwVersion() const { return m_fwVersion; }
    QString getKestroZiveWifiMacAddress() const { return m_macText; }
    QString firmwareVersion() const override { return m_fwVersion; }
    QString wifiMacAddress() const override { return m_macText; }
    uint32_t getCurrentWifiConnectState() const { return m_wifiConnectState; }

  signals:
    // Emitted on the callback's thread; carried to the GUI thread by a queued connection.
    void sigWifiKestroResponseCode(int responseCode);
    void sigKestroZiveSettings(WifiKestro_ZiveSetting stSetting);
    void sigKestroZiveConnectResult(bool result);
    void sigPutWifiApSSIDSpotList(QList<WifiKestro_SSID_Info> ssidList);
    void sigKesroZiveNoDriver();
    void sigNotifyConnectToKestroDevice();

  public slots:
    void slot_WifiKestroResponseCode(int responseCode);
    void slot_DetectWifiConnectStateTimeout();
    void slot_KestroZiveUpdateSettingsTimeout();

  protected:
    bool event(QEvent* e) override;

  private:
    CWifiKestroHandler();

    // Connection.
    void _processResponseGetWifiConnectionState();
    void _processResponseSetWifiConnection();
    void _processResponseSetWifiApDefaultInfo();
    void _processResponseSetDefaultTargetDeviceIP();
    void _startFirstContact();
    void _askForConnection();
    void _startStateTimer(int programMs);
    void _notifyConnectResult();
    void _notifySettings();
    void _notifyWhenSettingsKnown();
    void _processGetDriverState();

    // Answers of the dongle.
    void _processResponseGetKestroWifiIPAddress();
    void _processResponseGetWifiApDefaultInfo();
    void _processResponseGetWifiApCurrentConnectionSSID();
    void _processResponseReportScanWifiAPSSIDList();
    void _processResponseGetSystemModuleName();
    void _processResponseGetSystemVersion();
    void _processResponseGetDeviceWifiMac();

    // Settings lock.
    void getWifiSettingProtectionStateFromDevice();
    void _processResponseGetGeneralData();
    void _synchroniseSettingsLock();

    CKestroLibApi* m_libApi;
    CZRASetting* m_setting = nullptr;
    bool m_isWifiKestro;

    uint32_t m_wifiConnectState = kUnknown;
    uint32_t m_notifyUIWifiConnectState = kUnknown;
    bool m_firstContactDone = false;
    bool m_settingsKnown = false;
    bool m_settingsRequested = false;
    bool m_unlockPending = false;
    bool m_userConnectPending = false;
    bool m_noDriverReported = false;

    // The dongle's settings: what it reported, or what was last sent to it.
    QString m_ip;
    QString m_ssid;
    QString m_password;
    QString m_name;
    uint8_t m_securityMode = 0;
    uint8_t m_mode8021x = 0;

    std::array<uint8_t, 4> m_ownAddress{};
    QString m_moduleName;
    QString m_fwVersion;
    std::array<uint8_t, 4> m_version{};
    QString m_macText;
    std::array<uint8_t, 6> m_mac{};

    // The settings lock as the dongle reported it.
    bool m_lockStateValid = false;
    bool m_lockOn = false;
    QString m_lockPassword;

    QList<WifiKestro_SSID_Info> m_ssidList;

    QTimer m_stateTimer;
    QTimer m_settingsTimer;
    ProgramStopwatch m_clock;
};
