// Network names as the dongle keeps them. The dongle stores an SSID as 8-bit text; a name with
// characters beyond ASCII is therefore sent as "0x" followed by two hexadecimal digits for each
// byte of its UTF-8 form, and turned back into text when the dongle reports it.
#pragma once

#include <QString>

// The form in which an SSID is sent to the dongle: the SSID itself when it is plain ASCII,
// otherwise "0x" and the digits of its UTF-8 bytes. Bytes that percent-encoding escapes are
// written with upper-case digits, the unreserved ASCII characters (letters, digits, "-", ".",
// "_", "~") with lower-case ones: "\u65e5z" becomes "0xE697A57a".
QString encodeSsidForDevice(const QString& ssid);

// The SSID that the dongle reported: a text of even length starting with "0x" is decoded from
// its hexadecimal digits as UTF-8; any other text, and one whose digits do not decode, is
// returned as it came.
QString decodeSsidFromDevice(const QString& text);
