// The update tool's main window. Its frame and pages are drawn by the tool's window code; the
// engine's parts that live in the window are members of this class: device access over HID, the
// per-dongle settings databases, and the settings-lock rules of the device scan and the lock
// dialogs. They run on the GUI thread; each HID exchange blocks it for up to one second.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "hid.h"
#include "kestro_device_info.h"

class ZraSettingDatabase;

// What the dongle's LEDs show for a device in the list.
enum KestroLedState {
    KESTRO_LED_NORMAL = 0,    // all LEDs off
    KESTRO_LED_SELECTED = 1,  // LED on, mask 0x00
    KESTRO_LED_ERROR = 2,     // LED on, mask 0x10
};

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- device access over HID ----

    // The device's 2048-byte Wi-Fi interface, open; null when it has none or it is not found.
    hid_device* _openKestroHidPort(const KestroDeviceInfoTag& device);
    // Reads the module name, then the firmware version; false (the name empty) on any failure.
    bool _getKestroModelAndVersion(KestroDeviceInfoTag& device);
    // Whether the dongle's firmware keeps the settings lock itself.
    bool _isSupportSettingsLock(const KestroDeviceInfoTag& device);
    // Reads the lock the dongle keeps into the record.
    bool _getWifiSettingProtectionStateFromDevice(KestroDeviceInfoTag& device);
    // Writes the record's lock (its password; empty is off) into the dongle.
    bool _setWifiSettingProtectionStateToDevice(KestroDeviceInfoTag& device);
    // Settles the record's lock at scan time: in the dongle or in its settings database.
    bool _getKestroPassword(KestroDeviceInfoTag& device);
    // Stores the record's new lock (after the lock dialogs) where the device keeps it.
    bool _setKestroPassword(KestroDeviceInfoTag& device);
    bool _setKestroLedState(const KestroDeviceInfoTag& device, int state);
    // The KestroOne devices attached: ids, Wi-Fi interface path and serial number.
    QList<KestroDeviceInfoTag> _searchKestroOneDevice();
    QString _getDeviceDisplayName(const KestroDeviceInfoTag& device);
    QString _getKestroProductName(KestroDeviceType type);

    // ---- the settings database of dongles that cannot keep the lock ----

    // Forms the database path (VX10 dongles of types 2-4 only; empty for the others), opens an
    // existing database and loads the lock from it.
    void _zraUsbSettingInit(KestroDeviceInfoTag& device, QString& databasePath);
    void _getKestroProtectionSwitchFromDb(KestroDeviceInfoTag& device);
    void _getKestroProtectionPasswordFromDb(KestroDeviceInfoTag& device);
    void _setKestroProtectionSwitchToDb(KestroDeviceInfoTag& device);
    void _setKestroProtectionPasswordToDb(KestroDeviceInfoTag& device);
    // Creates the database at `databasePath` when the record has none open and stores the
    // record's lock in it. An empty path creates nothing.
    void _restartUsbDbSetting(KestroDeviceInfoTag& device, const QString& databasePath);
    // Closes and removes the connection; the file stays.
    void removeUsbDb(std::shared_ptr<ZraSettingDatabase>& database);
    // Closes the connection and deletes the file.
    void _removeUsbDbFile(KestroDeviceInfoTag& device, const QString& databasePath);

  private:
    enum class DeviceLockRead {
        Read,    // the record holds the dongle's lock
        NoItem,  // the dongle said it has no lock item (a fresh dongle)
        Failed,  // no answer, a read error, or a value of no known form
    };
    DeviceLockRead _readSettingsLockFromDevice(KestroDeviceInfoTag& device);
};
