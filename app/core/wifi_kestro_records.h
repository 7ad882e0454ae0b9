// Records of the Wi-Fi dongle that the main program passes between its handler and its pages.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

// One network of the dongle's scan list.
typedef struct WifiKestro_SSID_InfoTag {
    uint8_t strength = 0;
    uint8_t securityMode = 0;
    QString ssid;

    bool operator==(const WifiKestro_SSID_InfoTag&) const = default;
} WifiKestro_SSID_Info;

Q_DECLARE_METATYPE(WifiKestro_SSID_Info)
