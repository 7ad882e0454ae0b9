/*
 * Judges a password or user name by length first and characters second. The security mode picks
 * the length rule, and for WEP the length in turn picks between text and hexadecimal digits.
 * Password and user name checks share one Latin-1 test.
 */
#include "core/wifi_password_rule.h"

#include <algorithm>

#include "core/hexadecimal_digit.h"

namespace {

constexpr int kSecurityModeNone = 0;
constexpr int kSecurityModeWep = 1;
constexpr qsizetype kWepTextLengthShort = 5;
constexpr qsizetype kWepTextLengthLong = 13;
constexpr qsizetype kWepHexLengthShort = 10;
constexpr qsizetype kWepHexLengthLong = 26;
constexpr qsizetype kWpaShortestLength = 8;
constexpr qsizetype kWpaLongestLength = 63;
// The user name field of the dongle's settings frame holds 255 bytes.
constexpr qsizetype kUserNameLongestLength = 255;

// Every character travels to the dongle as one Latin-1 byte; NUL would end it early.
bool isSendableLatin1(const QString& text) {
    // An empty text passes here, so callers must rule it out by its length.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 0xff; });
}

bool isHexadecimal(const QString& text) {
    return std::all_of(text.begin(), text.end(), isHexadecimalDigit);
}

// The length alone decides how a key is read: "abcde" passes as text, while "abcdefghij", ten
// characters long, fails at "g".
bool isValidWepKey(const QString& password) {
    switch (password.size()) {
        case kWepTextLengthShort:
        case kWepTextLengthLong:
            return isSendableLatin1(password);
        case kWepHexLengthShort:
        case kWepHexLengthLong:
            return isHexadecimal(password);
        default:
            return false;
    }
}

}  // namespace

bool isValidWifiPassword(int securityMode, const QString& password) {
    // Negative modes count as open networks, where no password is valid.
    if (password.isEmpty() || securityMode <= kSecurityModeNone) {
        return false;
    }
    if (securityMode == kSecurityModeWep) {
        return isValidWepKey(password);
    }
    // Every mode above 1 lands here, without an upper limit on the mode.
    return password.size() >= kWpaShortestLength && password.size() <= kWpaLongestLength &&
           isSendableLatin1(password);
}

bool isValidWifiUserName(const QString& name) {
    return !name.isEmpty() && name.size() <= kUserNameLongestLength && isSendableLatin1(name);
}
