// Dotted IPv4 addresses as the user types them on the Wi-Fi pages.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The four numbers of a dotted IPv4 address, first part first; none when the text is not one.
// Exactly four parts separated by "."; each part is decimal digits only and at most 255. The
// first three parts may be empty and then read as 0; the last one must not be empty. Nothing
// else (no blanks, no signs) is accepted.
std::optional<std::array<uint8_t, 4>> parseIPv4Address(const QString& text);

// The normal form of an address: the four numbers in decimal without leading zeros.
QString ipv4AddressText(const std::array<uint8_t, 4>& address);
