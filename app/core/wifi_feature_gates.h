// Which features a Wi-Fi dongle offers, from the module name and firmware version it reported.
// Second-generation modules (VX20, VX25) offer all of them; first-generation modules (VX10,
// VX15) gained them with firmware versions; any other module, or one not yet reported, none.
// Module names compare exactly, case included; the version is the four bytes as received.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

using FirmwareVersionBytes = std::array<uint8_t, 4>;

// The settings lock kept in the dongle as a general-data item: version byte 3 of 9 or more.
bool supportsGeneralData(const QString& module, const FirmwareVersionBytes& version);
// The three 802.1X security modes: version byte 1 not 0.
bool supportsWifiSecurity8021x(const QString& module, const FirmwareVersionBytes& version);
// Security modes 0 to 4 always; 5 to 7 with 802.1X.
bool supportsSecurityMode(const QString& module, const FirmwareVersionBytes& version,
                          unsigned securityMode);
// The newer LED commands: version byte 3 of 4 or more.
bool supportsNewLedControl(const QString& module, const FirmwareVersionBytes& version);
