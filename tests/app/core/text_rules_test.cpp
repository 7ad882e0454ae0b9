// The input rules of the system utilities: typed IPv4 addresses, Wi-Fi passwords, version
// texts and the font choice.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "core/font_choice.h"
#include "core/system_util.h"

namespace {

CSystemUtil& util() {
    return *CSystemUtil::getInstance();
}

struct AddressCase {
    const char* text;
    bool valid;
    const char* normalForm;  // when valid
    std::array<unsigned char, 4> bytes;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IPv4AddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(IPv4AddressTest, ParsesIntoBytesAndNormalForm) {
    const AddressCase& c = GetParam();
    // Sevens mark the array as untouched: no accepted address in the table holds them, and a
    // parser that cleared its output before refusing would leave zeros.
    std::array<unsigned char, 4> bytes{7, 7, 7, 7};
    EXPECT_EQ(util().IPv4StrToUC(QString::fromUtf8(c.text), bytes.data()), c.valid);
    // checkIpAddressIsValid rewrites the string it is given, so it gets a copy of its own to
    // compare against the normal form.
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(util().checkIpAddressIsValid(text), c.valid);
    if (c.valid) {
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(text, QString::fromLatin1(c.normalForm));
    } else {
        // A refused text leaves both outputs as they were.
        EXPECT_EQ(bytes, (std::array<unsigned char, 4>{7, 7, 7, 7}));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, IPv4AddressTest,
    testing::Values(AddressCase{"192.168.1.10", true, "192.168.1.10", {192, 168, 1, 10}},
                    AddressCase{"0.0.0.0", true, "0.0.0.0", {0, 0, 0, 0}},
                    AddressCase{"255.255.255.255", true, "255.255.255.255", {255, 255, 255, 255}},
                    AddressCase{"010.001.1.1", true, "10.1.1.1", {10, 1, 1, 1}},
                    AddressCase{"1..2.3", true, "1.0.2.3", {1, 0, 2, 3}},
                    AddressCase{".1.2.3", true, "0.1.2.3", {0, 1, 2, 3}},
                    AddressCase{"0000000000001.2.3.4", true, "1.2.3.4", {1, 2, 3, 4}},
                    AddressCase{"", false, "", {}}, AddressCase{"192.168.1", false, "", {}},
                    AddressCase{"1.2.3.4.5", false, "", {}}, AddressCase{"1.2.3.", false, "", {}},
                    AddressCase{"256.1.1.1", false, "", {}},
                    AddressCase{"1.2.3.256", false, "", {}},
                    AddressCase{"99999999999.1.1.1", false, "", {}},
                    AddressCase{"1.2.3.4 ", false, "", {}}, AddressCase{" 1.2.3.4", false, "", {}},
                    AddressCase{"a.b.c.d", false, "", {}}, AddressCase{"1.2.-3.4", false, "", {}},
                    AddressCase{"1.2.3.+4", false, "", {}},
                    AddressCase{"1.2.3.\xd9\xa4", false, "", {}}));  // an Arabic-Indic digit

struct PasswordCase {
    int securityMode;
    QString password;
    bool valid;
};

// Shows the length too, since many cases turn on it and a null character or a long run of x is
// hard to judge by eye.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "mode " << c.securityMode << " \"" << c.password.toStdString() << "\" ("
        << c.password.size() << " characters)";
}

class WifiPasswordTest : public testing::TestWithParam<PasswordCase> {};

TEST_P(WifiPasswordTest, FollowsTheRuleOfTheSecurityMode) {
    const PasswordCase& c = GetParam();
    EXPECT_EQ(util().checkWifiPasswordIsValid(c.securityMode, c.password), c.valid);
}

QString repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

// One QChar above Latin-1's last code, 0xFF. It counts as one character, so abcd with it has the
// WEP length of 5 and only its content can cause the refusal.
const QString kChineseCharacter = QString(QChar(0x65e5));

// 012345678g has the ten characters of a hexadecimal key but one letter outside a to f. The null
// character brings its strings to accepted lengths, 5 and 8, so the refusals are for the character
// itself. Modes 2 to 7 share one length rule, tried on both sides of its limits: 7 and 8, 63 and
// 64.
INSTANTIATE_TEST_SUITE_P(
    Passwords, WifiPasswordTest,
    testing::Values(
        // WEP: 5 or 13 Latin-1 characters, or 10 or 26 hexadecimal digits.
        PasswordCase{1, QStringLiteral("abcde"), true},
        PasswordCase{1, QStringLiteral("abcdefghijklm"), true},
        PasswordCase{1, QStringLiteral("caf\u00e9s"), true},
        PasswordCase{1, QStringLiteral("0123456789"), true},
        PasswordCase{1, QStringLiteral("abcdefABCD"), true},
        PasswordCase{1, QStringLiteral("0123456789abcdefABCDEF0123"), true},
        PasswordCase{1, QStringLiteral("012345678g"), false},
        PasswordCase{1, QStringLiteral("abcdef"), false},
        PasswordCase{1, QStringLiteral("abcd") + kChineseCharacter, false},
        PasswordCase{1, QStringLiteral("ab") + QChar(0) + QStringLiteral("de"), false},
        PasswordCase{1, QString(), false},
        // WPA and its variants: 8 to 63 Latin-1 characters.
        PasswordCase{2, repeated('x', 7), false}, PasswordCase{2, repeated('x', 8), true},
        PasswordCase{3, repeated('x', 63), true}, PasswordCase{4, repeated('x', 64), false},
        PasswordCase{5, repeated('x', 20), true}, PasswordCase{7, repeated('x', 20), true},
        PasswordCase{6, repeated('x', 7) + kChineseCharacter, false},
        PasswordCase{2, repeated('x', 7) + QChar(0), false}, PasswordCase{3, QString(), false},
        // An open network takes no password.
        PasswordCase{0, repeated('x', 8), false}, PasswordCase{0, QString(), false}));

struct VersionCase {
    const char* a;
    const char* b;
    int expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << '"' << c.a << "\" vs \"" << c.b << '"';
}

class VersionCompareTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionCompareTest, ComparesPartByPart) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(util().versionCompareStr(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCompareTest,
    testing::Values(VersionCase{"4.0.1", "4.0.1", 0}, VersionCase{"4.0.2", "4.0.1", 1},
                    VersionCase{"4.0.0", "4.0.1", -1}, VersionCase{"4.0.10", "4.0.9", 1},
                    VersionCase{"4.0", "4.0.0", 0}, VersionCase{"4.0.1.0", "4.0.1", 1},
                    VersionCase{"4.0.1", "4.0.1.0", 0}, VersionCase{"4.0.1.1", "4.0.1", 1},
                    VersionCase{"4.0.2\n", "4.0.1", 1}, VersionCase{"4.0.1\r\n", "4.0.1", 0},
                    VersionCase{" 4 . 0 . 2 ", "4.0.1", 1}, VersionCase{"", "4.0.1", -1},
                    VersionCase{"4.0.1", "", 1}, VersionCase{"4..1", "4.0.1", 0},
                    VersionCase{"4.x.1", "4.0.1", 0}, VersionCase{"4294967295", "1", 1},
                    VersionCase{"5", "4.9.9", 1}, VersionCase{"3.99", "4", -1}));

struct FontCase {
    QStringList installed;
    const char* expected;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.installed.join(QLatin1Char(',')).toStdString();
}

class FontChoiceTest : public testing::TestWithParam<FontCase> {};

TEST_P(FontChoiceTest, TakesTheMostPreferredInstalledFamily) {
    EXPECT_EQ(bestFontFamily(GetParam().installed), QString::fromLatin1(GetParam().expected));
}

// The order of the installed list has no influence: Helvetica wins although Arial stands before
// it. Arial is also the answer when no known family is installed, even for an empty list, so the
// result need not be an installed font.
INSTANTIATE_TEST_SUITE_P(
    Families, FontChoiceTest,
    testing::Values(FontCase{{"Arial", "Helvetica", "DejaVu Sans"}, "Helvetica"},
                    FontCase{{"sans-serif", "Helvetica Neue", "Myriad Pro"}, "Myriad Pro"},
                    FontCase{{"Liberation Sans", "sans-serif"}, "sans-serif"},
                    FontCase{{"DejaVu Sans"}, "Arial"}, FontCase{{}, "Arial"},
                    FontCase{{"helvetica", "ARIAL"}, "Arial"}));  // names compare case-sensitively

}  // namespace
