// The program's store of run-wide facts (program version, test mode, the dongle model and
// where the program runs from) and of the dongle's settings lock, which protects the dongle's
// Wi-Fi settings from change. The lock lives either in the dongle (firmware with general data)
// or in the settings database on the dongle volume; once the dongle turns out to hold it, the
// database file is deleted.
//
// Used on the GUI thread only. Passwords are never logged.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>

class SettingsLockDevice;
class ZraSettingDatabase;

// What the service library binding learned about the dongle at start-up.
struct ZraRunFacts {
    int deviceModel = 0;
    bool appFromHDD = true;  // the program does not run from a dongle volume (model 0)
    bool wifiKestro = false;
};

class CZRASetting : public QObject {
    Q_OBJECT

  public:
    // The program's one store: the first one constructed while no other lives (main builds it
    // right after the service library's start), or, when none was, one built now from what the
    // binding learned. There is one database connection for the run.
    static CZRASetting* getInstance();

    // Copies the facts, looks up test mode, opens the settings database when it already exists
    // on the dongle volume (repairing its table) and loads the lock from it. The database is
    // the file "zraSetting2.db" in CSystemUtil::getUsbDataPath().
    explicit CZRASetting(const ZraRunFacts& facts, QObject* parent = nullptr);
    ~CZRASetting() override;

    // The dongle's side of the lock, once the Wi-Fi handler exists; null for none.
    void setLockDevice(SettingsLockDevice* device) { m_lockDevice = device; }

    // The program version as four numbers.
    const std::array<quint32, 4>& getAppVersion() const { return m_appVersion; }
    // On when a file or folder "velmotest" exists in the user's home folder.
    bool getIsTestMode() const { return m_isTestMode; }
    bool isAppFromHDD() const { return m_isAppFromHDD; }
    bool isAppFromUSB() const { return !m_isAppFromHDD; }
    bool getIsWifiKestro() const { return m_isWifiKestro; }
    int getDeviceModel() const { return m_deviceModel; }

    bool getKestroZiveProtectionSwitch() const;
    QString getKestroZiveProtectionPassword() const { return m_protectionPassword; }
    // Whether the settings database is open.
    bool isUsbDbOpen() const;

    // Sets the lock: stores it, sends it to a dongle that can hold it, and writes it to the
    // database when that is open. The same state again does nothing.
    void setKestroZiveProtectionState(bool on, const QString& password);
    // Takes over the lock that the dongle reported and gives up the database.
    void updateWifiSettingProtectionStateFromDevice(bool on, const QString& password);
    // Opens the database, creating it when missing, and writes the lock into it. Nothing
    // happens when it is open already, for model 7 or when the program runs from a hard disk.
    void restartUsbDbSetting();
    // Closes and deletes the database file when it is open; its folder stays.
    void removeUsbDb();

  private:
    static CZRASetting* s_instance;

    bool _usesUsbDb() const;
    QString _usbDbFolder() const;
    void _zraUsbSettingInit();
    void _kestroZiveProtectionSwitchInit();
    void _kestroZiveProtectionPasswordInit();
    void _kestroZiveProtectionSwitchResetToDB();
    void _kestroZiveProtectionPasswordResetToDB();

    std::array<quint32, 4> m_appVersion{};
    std::unique_ptr<ZraSettingDatabase> m_usbDb;
    bool m_isTestMode = false;
    int m_deviceModel = 0;
    int m_protectionSwitch = 0;
    QString m_protectionPassword;
    bool m_isAppFromHDD = true;
    bool m_isWifiKestro = false;
    SettingsLockDevice* m_lockDevice = nullptr;
};
