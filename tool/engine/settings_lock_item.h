// The settings lock as a dongle keeps it: the general-data item "WIFI_PROTECTION", whose value is
// "0" (lock off) or "1" followed by the password in Latin-1 (lock on).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

inline constexpr char kSettingsLockItemName[] = "WIFI_PROTECTION";
inline constexpr uint32_t kSettingsLockItemNameLength = sizeof kSettingsLockItemName - 1;

struct SettingsLockState {
    bool locked = false;
    QString password;
};

// The value that stores `password`; an empty password is the lock off.
QByteArray settingsLockItemValue(const QString& password);

// The lock a stored value holds; none for a value of any other form ("1" without a password
// included).
std::optional<SettingsLockState> settingsLockFromItemValue(const uint8_t* data, uint32_t length);

// Whether `name` of `length` bytes is the item's name, case-sensitively.
bool isSettingsLockItemName(const uint8_t* name, uint32_t length);
