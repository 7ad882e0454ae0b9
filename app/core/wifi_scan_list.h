// The dongle's scan answer turned into the list that the scan page shows.
#pragma once

#include <QList>
#include <cstddef>
#include <cstdint>

#include "core/wifi_kestro_records.h"

// The networks of a scan answer: a run of records, each the strength (1 byte), the security
// mode (1 byte), the SSID length n (1 byte) and n SSID bytes. Reading stops at the first record
// that would pass the end of the answer. An SSID ends at its first zero byte and is decoded as
// the dongle keeps it (decodeSsidFromDevice).
QList<WifiKestro_SSID_Info> parseScanAnswer(const uint8_t* data, size_t length);

// The order of the scan page: strongest first, then the receivers' own networks (SSID starting
// with "RXB_") ahead of all others. Networks of equal strength keep the order that the
// strength sort leaves them in, which is not necessarily the order of the answer.
QList<WifiKestro_SSID_Info> orderScanList(QList<WifiKestro_SSID_Info> networks);
