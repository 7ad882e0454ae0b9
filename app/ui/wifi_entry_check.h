// The checks that the connect-information and manual-setting pages make before they send the
// user's Wi-Fi settings: the 802.1X user name, the password for the security mode and the
// receiver's IP address, in this order.
#pragma once

#include <QString>
#include <optional>

#include "core/wifi_access_point_records.h"

class QLabel;
class QLineEdit;

// What the user typed on a page.
struct WifiEntry {
    bool needsUserName = false;
    bool needsPassword = false;
    QString userName;
    QString password;
    QString ipAddress;
};

// The first problem found: the text id to show and which field to empty.
struct WifiEntryProblem {
    enum class Field { None, Password, IpAddress };
    unsigned textId;
    Field fieldToClear;
};

// Fills the name, password and ip of `info` (whose securityMode is set) from `entry`; the
// problem instead when a check fails. Logs the results of the checks, never the password.
std::optional<WifiEntryProblem> completeWifiEntry(WifiKestro_WifApInfo& info,
                                                  const WifiEntry& entry);

// Empties the field of `problem` and shows its text in `errorLabel`.
void showWifiEntryProblem(const WifiEntryProblem& problem, QLineEdit& passwordEdit,
                          QLineEdit& ipEdit, QLabel& errorLabel);
