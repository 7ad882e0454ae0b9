/*
 * Converts the settings lock to and from the bytes of its item, told apart by first byte and
 * length.
 */
#include "settings_lock_item.h"

#include <cstring>

QByteArray settingsLockItemValue(const QString& password) {
    return password.isEmpty() ? QByteArray("0") : QByteArray("1") + password.toLatin1();
}

std::optional<SettingsLockState> settingsLockFromItemValue(const uint8_t* data, uint32_t length) {
    // The length is tested first, so data is not read when it is 0.
    if (length == 1 && data[0] == '0') {
        return SettingsLockState{};
    }
    // The bytes "1abc" with length 4 give the password "abc"; no terminator is needed.
    if (length > 1 && data[0] == '1') {
        return SettingsLockState{true, QString::fromLatin1(reinterpret_cast<const char*>(data) + 1,
                                                           static_cast<qsizetype>(length - 1))};
    }
    return std::nullopt;
}

bool isSettingsLockItemName(const uint8_t* name, uint32_t length) {
    // Equal lengths keep memcmp within both names.
    return length == kSettingsLockItemNameLength &&
           std::memcmp(name, kSettingsLockItemName, length) == 0;
}
