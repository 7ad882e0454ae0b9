// Text for the wide (W) calls of the Windows interface: UTF-16 code units, one per WCHAR. On
// Windows a QString's units are exactly that; elsewhere WCHAR is wider and holds one unit each.
#pragma once

#include <windows.h>

#include <QString>
#include <string>

inline std::basic_string<WCHAR> toWideUnits(const QString& text) {
    return std::basic_string<WCHAR>(text.utf16(), text.utf16() + text.size());
}

// The text of `length` units, up to the first NUL among them.
inline QString fromWideUnits(const WCHAR* units, size_t length) {
    QString text;
    for (size_t i = 0; i < length && units[i] != 0; ++i) {
        text.append(QChar(static_cast<char16_t>(units[i])));
    }
    return text;
}
