// The Wi-Fi settings that the main program passes between the Wi-Fi dongle handler and its pages.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

// Settings that the user entered, to be sent to the dongle.
typedef struct WifiKestro_WifApInfoTag {
    QString ip;  // dotted IPv4 address of the receiver, the dongle's target device
    QString ssid;
    QString password;
    QString name;              // 802.1X user name
    uint8_t securityMode = 0;  // 0 none ... 7 WPA/WPA2 with 802.1X
    uint8_t mode8021x = 0;
} WifiKestro_WifApInfo;

// The dongle's settings as told to the main window.
typedef struct WifiKestro_ZiveSettingTag {
    QString ip;
    QString ssid;
    QString name;
    QString password;
    uint8_t securityMode = 0;

    bool operator==(const WifiKestro_ZiveSettingTag&) const = default;
} WifiKestro_ZiveSetting;

Q_DECLARE_METATYPE(WifiKestro_WifApInfo)
Q_DECLARE_METATYPE(WifiKestro_ZiveSetting)
