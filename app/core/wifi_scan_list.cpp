/*
 * Turns the raw bytes of a scan answer into network records and puts such a list into display
 * order. The two steps are independent: parsing keeps the order of the answer, and ordering works
 * on its own copy of the list.
 */
#include "core/wifi_scan_list.h"

#include <QString>
#include <cstring>
#include <utility>

#include "core/ssid_text.h"

namespace {

constexpr size_t kRecordHeaderLength = 3;  // strength, security mode, SSID length
constexpr char kReceiverNetworkPrefix[] = "RXB_";

}  // namespace

QList<WifiKestro_SSID_Info> parseScanAnswer(const uint8_t* data, size_t length) {
    QList<WifiKestro_SSID_Info> networks;
    if (data == nullptr) {
        return networks;
    }
    size_t at = 0;
    // The position never passes the length, because a record is checked before it is skipped, so
    // this unsigned subtraction cannot wrap.
    while (length - at >= kRecordHeaderLength) {
        const size_t ssidLength = data[at + 2];
        // With 10 bytes left and an SSID length of 8, only 7 follow the header: the record is
        // dropped, the earlier ones stay.
        if (length - at - kRecordHeaderLength < ssidLength) {
            break;
        }
        const auto* ssidBytes = reinterpret_cast<const char*>(data + at + kRecordHeaderLength);
        const void* zero = std::memchr(ssidBytes, 0, ssidLength);
        const size_t textLength =
            zero ? static_cast<size_t>(static_cast<const char*>(zero) - ssidBytes) : ssidLength;
        WifiKestro_SSID_Info network;
        network.strength = data[at];
        network.securityMode = data[at + 1];
        network.ssid =
            decodeSsidFromDevice(QString::fromUtf8(ssidBytes, static_cast<qsizetype>(textLength)));
        networks.append(network);
        // Advance by the stated length, not the text cut at a zero byte, or the next header would
        // be read from inside this SSID.
        at += kRecordHeaderLength + ssidLength;
    }
    return networks;
}

QList<WifiKestro_SSID_Info> orderScanList(QList<WifiKestro_SSID_Info> networks) {
    // An exchange sort by strength: users know the list in this order, equal strengths
    // included.
    for (qsizetype i = 0; i + 1 < networks.size(); ++i) {
        // Strengths A50, B50, C70 become C, B, A: swapping A with C carries A behind B. A stable
        // sort would give C, A, B.
        for (qsizetype k = i + 1; k < networks.size(); ++k) {
            if (networks[i].strength < networks[k].strength) {
                std::swap(networks[i], networks[k]);
            }
        }
    }
    QList<WifiKestro_SSID_Info> ordered;
    QList<WifiKestro_SSID_Info> others;
    for (const WifiKestro_SSID_Info& network : std::as_const(networks)) {
        if (network.ssid.startsWith(QLatin1String(kReceiverNetworkPrefix))) {
            ordered.append(network);
        } else {
            others.append(network);
        }
    }
    ordered.append(others);
    return ordered;
}
