// The dongle's side of the settings lock: dongles whose firmware handles general data keep the
// lock themselves. The Wi-Fi dongle handler provides this once it exists.
#pragma once

#include <QString>

class SettingsLockDevice {
  public:
    virtual ~SettingsLockDevice() = default;

    // Whether the dongle can hold the lock (it handles general-data items).
    virtual bool isSupportGeneralDataCMD() const = 0;
    // Sends the lock state to the dongle; true when the request was queued.
    virtual bool setWifiSettingProtectionStateToDevice(bool on, QString& password) = 0;
};
