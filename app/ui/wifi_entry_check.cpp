/*
 * Turns what was typed on a page into a settings record, stopping at the first entry that fails
 * its check. completeWifiEntry() returns the problem as data and touches no widget;
 * showWifiEntryProblem() then applies it to the page's edits and error label. A page calls the
 * second function only when the first returned a problem.
 */
#include "ui/wifi_entry_check.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>

#include "core/language_string.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_password_rule.h"

// Fills `info` step by step, so it must not be used after a problem: with a bad IP address, the
// name and password are already in it.
std::optional<WifiEntryProblem> completeWifiEntry(WifiKestro_WifApInfo& info,
                                                  const WifiEntry& entry) {
    using Field = WifiEntryProblem::Field;
    CSystemUtil* const util = CSystemUtil::getInstance();
    if (entry.needsUserName) {
        // The user name travels as at most 255 Latin-1 bytes: a longer one is refused, not cut.
        if (!isValidWifiUserName(entry.userName)) {
            // Field::None leaves the typed name in its edit, where the user can shorten or correct
            // it.
            return WifiEntryProblem{CLanguageString::TEXT_INVALID_USER_NAME, Field::None};
        }
        info.name = entry.userName;
    }
    if (entry.needsPassword) {
        const bool valid = util->checkWifiPasswordIsValid(info.securityMode, entry.password);
        qCDebug(tarpexUiLog) << "qsPassword check, bIsValid = " << valid;
        if (!valid) {
            return WifiEntryProblem{CLanguageString::TEXT_INVALID_PASSWORD, Field::Password};
        }
        info.password = entry.password;
    }
    // `entry` is const, so the check gets a local copy; `info` receives that copy as it stands
    // after the check.
    QString ipAddress = entry.ipAddress;
    qCDebug(tarpexUiLog) << "1- qsIpAddress = " << ipAddress;
    const bool ipValid = util->checkIpAddressIsValid(ipAddress);
    qCDebug(tarpexUiLog) << "2 - qsIpAddress = " << ipAddress << ", bIsValid = " << ipValid;
    if (!ipValid) {
        return WifiEntryProblem{CLanguageString::TEXT_INVALID_IP, Field::IpAddress};
    }
    info.ip = ipAddress;
    return std::nullopt;
}

void showWifiEntryProblem(const WifiEntryProblem& problem, QLineEdit& passwordEdit,
                          QLineEdit& ipEdit, QLabel& errorLabel) {
    if (problem.fieldToClear == WifiEntryProblem::Field::Password) {
        passwordEdit.clear();
    } else if (problem.fieldToClear == WifiEntryProblem::Field::IpAddress) {
        ipEdit.clear();
    }
    errorLabel.setText(CLanguageString::getInstance()->getMultiStr(problem.textId));
    errorLabel.show();
}
