// Which Wi-Fi passwords and 802.1X user names the pairing pages accept for a security mode (0 none,
// 1 WEP, 2 to 7 the WPA modes, also with 802.1X).
#pragma once

#include <QString>

// WEP: 5 or 13 Latin-1 characters other than NUL, or 10 or 26 hexadecimal digits. The WPA
// modes: 8 to 63 Latin-1 characters other than NUL. An empty password, and any password for an
// open network (mode 0), is invalid.
bool isValidWifiPassword(int securityMode, const QString& password);

// An 802.1X user name: 1 to 255 Latin-1 characters other than NUL (the dongle's field holds 255
// bytes, one per character).
bool isValidWifiUserName(const QString& name);
