// Network names as the dongle keeps them, and the scan list as the scan page shows it.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/ssid_text.h"
#include "core/wifi_scan_list.h"

namespace {

// ssid is the name as the user sees it and sent its form for the device. Both directions are
// tested on the same rows, so a row has to be reversible.
struct EncodingCase {
    QString ssid;
    QString sent;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << '"' << c.ssid.toStdString() << "\" -> \"" << c.sent.toStdString() << '"';
}

class SsidEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(SsidEncodingTest, EncodesOnlyNamesBeyondAscii) {
    EXPECT_EQ(encodeSsidForDevice(GetParam().ssid), GetParam().sent);
}

TEST_P(SsidEncodingTest, DecodingGivesTheNameBack) {
    EXPECT_EQ(decodeSsidFromDevice(GetParam().sent), GetParam().ssid);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SsidEncodingTest,
    testing::Values(
        EncodingCase{QStringLiteral("a b"), QStringLiteral("a b")},
        EncodingCase{QStringLiteral("Office_5G-2.4~x"), QStringLiteral("Office_5G-2.4~x")},
        EncodingCase{QStringLiteral("100% \"free\" & open"),
                     QStringLiteral("100% \"free\" & open")},
        // Escaped bytes in upper-case digits, unreserved characters in lower-case ones.
        EncodingCase{QStringLiteral("\u65e5z"), QStringLiteral("0xE697A57a")},
        EncodingCase{QStringLiteral("caf\u00e9 1"), QStringLiteral("0x636166C3A92031")},
        EncodingCase{QStringLiteral("\u00e9-._~"), QStringLiteral("0xC3A92d2e5f7e")},
        EncodingCase{QString::fromUtf8("\xf0\x9f\x93\xb6"), QStringLiteral("0xF09F93B6")}));

struct DecodingCase {
    QString reported;
    QString shown;
};

void PrintTo(const DecodingCase& c, std::ostream* os) {
    *os << '"' << c.reported.toStdString() << '"';
}

// Apart from SsidEncodingTest because these rows go one way: upper-case and lower-case digits
// decode to the same name, so encoding could not give both back.
class SsidDecodingTest : public testing::TestWithParam<DecodingCase> {};

TEST_P(SsidDecodingTest, KeepsWhatIsNoEncodedName) {
    EXPECT_EQ(decodeSsidFromDevice(GetParam().reported), GetParam().shown);
}

// A name is decoded only if a lower-case "0x" is followed by whole pairs of hex digits. "0xE697A"
// has five digits, "0x" none and "0XE697A5" the wrong prefix, so they are shown as they came. The
// null string row checks for an empty result, as QString compares null and empty as equal.
INSTANTIATE_TEST_SUITE_P(
    Reports, SsidDecodingTest,
    testing::Values(DecodingCase{QStringLiteral("0xE697A5"), QStringLiteral("\u65e5")},
                    DecodingCase{QStringLiteral("0xe697a5"), QStringLiteral("\u65e5")},
                    DecodingCase{QStringLiteral("0x"), QStringLiteral("0x")},
                    DecodingCase{QStringLiteral("0xzz"), QStringLiteral("0xzz")},
                    DecodingCase{QStringLiteral("0xE697A"), QStringLiteral("0xE697A")},
                    DecodingCase{QStringLiteral("0XE697A5"), QStringLiteral("0XE697A5")},
                    DecodingCase{QStringLiteral("Home"), QStringLiteral("Home")},
                    DecodingCase{QString(), QString()}));

// Scan answer records: strength, security mode, SSID length, SSID bytes.
std::vector<uint8_t> record(uint8_t strength, uint8_t securityMode, const std::string& ssid) {
    // The length takes one byte, so names here must not exceed 255 bytes. "First" gives a record
    // of 3 + 5 = 8 bytes.
    std::vector<uint8_t> bytes{strength, securityMode, static_cast<uint8_t>(ssid.size())};
    for (const char c : ssid) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

// Records follow each other with no count or separator, so a reader finds the next one only
// through the length byte of the one before.
std::vector<uint8_t> answer(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<uint8_t> bytes;
    for (const auto& r : records) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

QStringList ssids(const QList<WifiKestro_SSID_Info>& networks) {
    QStringList names;
    for (const auto& network : networks) {
        names << network.ssid;
    }
    return names;
}

TEST(ScanAnswerTest, ReadsEveryRecordWithItsFields) {
    // The explicit length 7 keeps the bytes behind the zero; built from the literal alone, the
    // string would end at "pad".
    const auto bytes = answer({record(40, 3, "Office"), record(70, 0, "0xE697A5"),
                               record(5, 7, std::string("pad\0ded", 7))});
    const auto networks = parseScanAnswer(bytes.data(), bytes.size());
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(networks.size(), 3);
    EXPECT_EQ(networks[0], (WifiKestro_SSID_Info{40, 3, QStringLiteral("Office")}));
    EXPECT_EQ(networks[1], (WifiKestro_SSID_Info{70, 0, QStringLiteral("\u65e5")}));
    // The SSID ends at its first zero byte; the next record starts after all n bytes.
    EXPECT_EQ(networks[2], (WifiKestro_SSID_Info{5, 7, QStringLiteral("pad")}));
}

struct TruncationCase {
    size_t cut;  // bytes taken away from the end of a two-record answer
    qsizetype networks;
};

class TruncatedScanAnswerTest : public testing::TestWithParam<TruncationCase> {};

// The records take 8 and 9 bytes, 17 together. Cutting 1 leaves the second without its last byte,
// 6 leaves just its three header bytes and 7 breaks the header; in these cases the second is
// dropped whole. Cutting 9 ends exactly after the first, and 10 breaks that one too.
TEST_P(TruncatedScanAnswerTest, KeepsTheRecordsThatFit) {
    const auto bytes = answer({record(40, 3, "First"), record(70, 2, "Second")});
    // The bytes cut off are still in the vector, so a parser that ignored the size would find two
    // networks and fail. A cut above 17 would wrap around to a huge size.
    const auto networks = parseScanAnswer(bytes.data(), bytes.size() - GetParam().cut);
    EXPECT_EQ(networks.size(), GetParam().networks);
}

// The second record takes 9 bytes: cutting into it leaves the first one only.
INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedScanAnswerTest,
                         testing::Values(TruncationCase{0, 2}, TruncationCase{1, 1},
                                         TruncationCase{6, 1}, TruncationCase{7, 1},
                                         TruncationCase{9, 1}, TruncationCase{10, 0},
                                         TruncationCase{17, 0}));

TEST(ScanAnswerTest, AnEmptyOrMissingAnswerHasNoNetworks) {
    const uint8_t byte = 0;
    // The pointer is null although the size claims 10 bytes, so the size alone must not lead to a
    // read.
    EXPECT_TRUE(parseScanAnswer(nullptr, 10).isEmpty());
    EXPECT_TRUE(parseScanAnswer(&byte, 0).isEmpty());
}

struct OrderCase {
    std::vector<std::pair<const char*, uint8_t>> scanned;
    QStringList shown;
};

// The strength is converted to int because a uint8_t would be streamed as a character.
void PrintTo(const OrderCase& c, std::ostream* os) {
    for (const auto& [ssid, strength] : c.scanned) {
        *os << ssid << '(' << int(strength) << ") ";
    }
}

class ScanListOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(ScanListOrderTest, PutsReceiversFirstThenStrongestFirst) {
    QList<WifiKestro_SSID_Info> networks;
    for (const auto& [ssid, strength] : GetParam().scanned) {
        // The security mode is the same for each network, so it cannot influence the order.
        networks.append({strength, 3, QString::fromLatin1(ssid)});
    }
    EXPECT_EQ(ssids(orderScanList(networks)), GetParam().shown);
}

// RXB_1 comes before B although its strength is 40 against 70. In the second list Z changes places
// with X, which puts X behind Y; a stable sort would give Z, X, Y. The prefix is case-sensitive:
// rxb_case is placed among the ordinary networks, where its 99 beats 90.
INSTANTIATE_TEST_SUITE_P(
    Lists, ScanListOrderTest,
    testing::Values(OrderCase{{{"A", 40}, {"B", 70}, {"RXB_1", 40}}, {"RXB_1", "B", "A"}},
                    // The exchange sort moves equal strengths past each other.
                    OrderCase{{{"X", 10}, {"Y", 10}, {"Z", 20}}, {"Z", "Y", "X"}},
                    OrderCase{{{"RXB_low", 5}, {"other", 90}, {"RXB_high", 60}, {"rxb_case", 99}},
                              {"RXB_high", "RXB_low", "rxb_case", "other"}},
                    OrderCase{{{"only", 1}}, {"only"}}, OrderCase{{}, {}}));

}  // namespace
