/*
 * Checks the texts that CLanguageString gives for numeric ids: their translation in the supported
 * languages, the English wording, and the results for ids outside the table or with no translation
 * installed. Most of these tests put a translator into the application through
 * InstalledTranslation, then read texts from the CLanguageString singleton. The installed
 * translators are state shared by the whole process, so a test has to take its own out again
 * before the next one runs. The remaining tests cover the names of the WiFi security modes and the
 * software information, whose lines and width depend on what a dongle reports.
 */
#include "core/language_string.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <ostream>

#include "core/dongle_firmware_facts.h"
#include "core/language_choice.h"
#include "qt_test_application.h"

namespace {

// Installs the translation of one language into the application for the life of the object.
class InstalledTranslation {
  public:
    // The translator is installed whether or not loading worked; a caller that depends on the
    // translation has to ask loaded().
    explicit InstalledTranslation(int languageId) {
        loaded_ = loadTranslation(languageId, translator_);
        QCoreApplication::installTranslator(&translator_);
    }
    // The application keeps a pointer to translator_ without owning it, so the pointer has to be
    // withdrawn before the member is destroyed.
    ~InstalledTranslation() { QCoreApplication::removeTranslator(&translator_); }
    // A copy would hold a translator at another address than the one the application was given, so
    // copying is ruled out.
    InstalledTranslation(const InstalledTranslation&) = delete;
    InstalledTranslation& operator=(const InstalledTranslation&) = delete;

    bool loaded() const { return loaded_; }

  private:
    QTranslator translator_;
    bool loaded_ = false;
};

class LanguageStringTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { kestro::test::ensureQtApplication(); }

    static QString text(unsigned id) { return CLanguageString::getInstance()->getMultiStr(id); }
};

// The placeholders of a text, sorted: "%2 at %1" gives {"%1", "%2"}.
QStringList placeholders(const QString& text) {
    // The digits are matched greedily, so "%10" counts as one placeholder and not as "%1" followed
    // by a zero.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found << match.captured();
    }
    // Sorting lets a translation change the word order. Repeats stay in the list, so a text with
    // "%1" twice does not equal one with "%1" once.
    found.sort();
    return found;
}

// The English translator lives only as long as this function. The strings are collected before it
// is removed and stay English afterwards.
QStringList englishTexts() {
    const InstalledTranslation english(LANGUAGES_ID_EN_US);
    QStringList texts;
    for (unsigned id = 0; id < CLanguageString::TEXT_ID_COUNT; ++id) {
        texts << CLanguageString::getInstance()->getMultiStr(id);
    }
    return texts;
}

// LanguageStringTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class EveryLanguageTest : public LanguageStringTest, public testing::WithParamInterface<int> {};

TEST_P(EveryLanguageTest, TranslatesEveryKeyWithTheEnglishPlaceholders) {
    // The English texts are collected first, and their translator is gone before the tested one is
    // installed. If it stayed, a key missing from the tested language could be answered in English
    // and the gap would go unnoticed.
    const QStringList english = englishTexts();
    const InstalledTranslation translation(GetParam());
    // Without a loaded translation the checks below would fail for id after id, so the test stops
    // here.
    ASSERT_TRUE(translation.loaded());
    for (unsigned id = 0; id < CLanguageString::TEXT_ID_COUNT; ++id) {
        const QString translated = text(id);
        SCOPED_TRACE(CLanguageString::textKey(id));
        EXPECT_FALSE(translated.trimmed().isEmpty());
        // A key without a translation comes back as the key itself, which is not empty; this
        // comparison is what catches it.
        EXPECT_NE(translated, QString::fromLatin1(CLanguageString::textKey(id)));
        // A translation of "%1 requires %2" that lost its second placeholder gives {"%1"} against
        // {"%1", "%2"} and fails. For the English row this compares the texts with themselves, so
        // there the two checks above do the work.
        EXPECT_EQ(placeholders(translated), placeholders(english[static_cast<int>(id)]))
            << translated.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguageTest,
                         testing::Values(LANGUAGES_ID_ZH_SIMPLIFIED, LANGUAGES_ID_ZH_TRADITIONAL,
                                         LANGUAGES_ID_EN_US, LANGUAGES_ID_DE_DE, LANGUAGES_ID_FR_FR,
                                         LANGUAGES_ID_IT_IT, LANGUAGES_ID_JA_JP, LANGUAGES_ID_KO_KR,
                                         LANGUAGES_ID_RU_RU, LANGUAGES_ID_SV_SE, LANGUAGES_ID_ES_ES,
                                         LANGUAGES_ID_PL_PL, LANGUAGES_ID_DA_DK,
                                         LANGUAGES_ID_NL_NL));

// Holding both the number and the key pins the order of the text table: inserting a text in the
// middle would shift the later ids and fail their rows.
struct EnglishCase {
    unsigned id;
    const char* key;
    const char* english;  // UTF-8
};

void PrintTo(const EnglishCase& c, std::ostream* os) {
    *os << c.id << ' ' << c.key;
}

class EnglishTextTest : public LanguageStringTest,
                        public testing::WithParamInterface<EnglishCase> {};

TEST_P(EnglishTextTest, IsTheProductText) {
    const EnglishCase& c = GetParam();
    EXPECT_STREQ(CLanguageString::textKey(c.id), c.key);
    const InstalledTranslation english(LANGUAGES_ID_EN_US);
    EXPECT_EQ(text(c.id), QString::fromUtf8(c.english));
}

// The wording is compared character by character: text 0 ends in three full stops, while text 4
// ends in the single character U+2026.
INSTANTIATE_TEST_SUITE_P(
    Sample, EnglishTextTest,
    testing::Values(
        EnglishCase{0, "TEXT_DOWNLOADING", "Downloading..."},
        EnglishCase{1, "TEXT_CURRENT_PROGRESS", "Current Progress:"},
        EnglishCase{2, "TEXT_EXIT", "Exit"}, EnglishCase{4, "TEXT_INSTALLING", "Installing\u2026"},
        EnglishCase{8, "TEXT_PAIRING_FAILED_INFO",
                    "Check if the Velmo device is ready to connect. If you are still unable to "
                    "connect, please re-pair %1."},
        EnglishCase{12, "TEXT_KESTRO_WIFI_CONNECTING", "Searching and connecting..."},
        EnglishCase{21, "TEXT_WPA_WPA2_PROTECT", "Secured with WPA / WPA2 PSK"},
        EnglishCase{24, "TEXT_WPA_WPA2_802_PROTECT", "Secured with WPA / WPA2 (802.1x)"},
        EnglishCase{31, "TEXT_REQUIRED_MSG", "Enter the password of WiFi network \"%1\""},
        EnglishCase{32, "TEXT_802_REQUIRED_MSG",
                    "WiFi network \"%1\" requires %2 enterprise authentication via EAP-PEAP "
                    "method. Please enter your security credentials."},
        EnglishCase{33, "TEXT_COMFIRM_IP_ADDRESS", "You have selected open WiFi network \"%1\"."},
        EnglishCase{37, "TEXT_SHOW_PASSWORD", "show password"},
        EnglishCase{42, "TEXT_INVALID_SSID", "SSID can't be empty."},
        EnglishCase{46, "TEXT_DOWNLOADING_PACKAGE", "Downloading Package\u2026"},
        EnglishCase{47, "TEXT_KESTRO_PORT_FAILED",
                    "The %1 may overheat or encounter unknown error. Please remove it and wait for "
                    "5 minutes to plug it and try again."},
        EnglishCase{50, "TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE",
                    "The %1 requires specific driver to operate it. Please download and install "
                    "the driver to continue."},
        EnglishCase{54, "TEXT_ENTER_PW_ERROR", "Wrong password. Try again?"},
        EnglishCase{57, "TEXT_INCOMPATIBLE_SOFTWARE", "Incompatible software."},
        EnglishCase{58, "TEXT_SAVING", "Saving..."},
        EnglishCase{60, "TEXT_KESTRO_ZIVE_VX30", "KestroX"},
        EnglishCase{63, "TEXT_DOWNLOAD_INFO_1", "We're about to connect you!"},
        EnglishCase{64, "TEXT_DOWNLOAD_INFO_2", "Loading KestroZive package for first-time usage"},
        EnglishCase{67, "TEXT_VERSION", "Version"},
        EnglishCase{68, "TEXT_FIRMWARE_VERSION", "%1 firmware version"}));

// Id 68 is the last one with a text and 69 the first without. English is installed and text 68 is
// read first, to show that the empty results come from the ids and not from a translation that
// fails to work.
TEST_F(LanguageStringTest, IdsBeyondTheTableGiveAnEmptyText) {
    const InstalledTranslation english(LANGUAGES_ID_EN_US);
    EXPECT_FALSE(text(68).isEmpty());
    EXPECT_TRUE(text(69).isEmpty());
    EXPECT_TRUE(text(1000).isEmpty());
    EXPECT_EQ(CLanguageString::textKey(69), nullptr);
}

TEST_F(LanguageStringTest, DutchTranslationReplacesTheEnglishText) {
    const InstalledTranslation dutch(LANGUAGES_ID_NL_NL);
    EXPECT_EQ(text(CLanguageString::TEXT_EXIT), QStringLiteral("Afsluiten"));
}

// No translator is installed here, so this also relies on earlier tests in the same process having
// removed theirs.
TEST_F(LanguageStringTest, WithoutATranslationTheKeyIsShown) {
    EXPECT_EQ(text(CLanguageString::TEXT_EXIT), QStringLiteral("TEXT_EXIT"));
    EXPECT_EQ(text(CLanguageString::TEXT_FIRMWARE_VERSION),
              QStringLiteral("TEXT_FIRMWARE_VERSION"));
}

// The same mode has two names, one from getSecurityModeString and one from
// getSecurityModeStringForMsg. They differ for modes 5 to 7: mode 6 is "802.1x" in the first and
// "WPA2" in the second.
struct SecurityModeCase {
    int securityMode;
    const char* choiceWord;
    const char* messageWord;
};

void PrintTo(const SecurityModeCase& c, std::ostream* os) {
    *os << "mode " << c.securityMode;
}

class SecurityModeTest : public testing::TestWithParam<SecurityModeCase> {};

TEST_P(SecurityModeTest, NamesTheModeUntranslated) {
    const SecurityModeCase& c = GetParam();
    const CLanguageString* strings = CLanguageString::getInstance();
    EXPECT_EQ(strings->getSecurityModeString(c.securityMode), QString::fromLatin1(c.choiceWord));
    EXPECT_EQ(strings->getSecurityModeStringForMsg(c.securityMode),
              QString::fromLatin1(c.messageWord));
}

// Modes 1 to 7 have names. Mode 0 and the numbers on either side, -1 and 8, give empty texts.
INSTANTIATE_TEST_SUITE_P(
    Modes, SecurityModeTest,
    testing::Values(SecurityModeCase{-1, "", ""}, SecurityModeCase{0, "", ""},
                    SecurityModeCase{1, "WEP", "WEP"}, SecurityModeCase{2, "WPA", "WPA"},
                    SecurityModeCase{3, "WPA2", "WPA2"},
                    SecurityModeCase{4, "WPA/WPA2", "WPA/WPA2"},
                    SecurityModeCase{5, "802.1x", "WPA"}, SecurityModeCase{6, "802.1x", "WPA2"},
                    SecurityModeCase{7, "802.1x", "WPA/WPA2"}, SecurityModeCase{8, "", ""}));

// Gives getSoftwareInfo fixed answers in place of a real dongle. An empty string stands for a fact
// not reported, and its line is then left out.
class FixedDongleFacts : public DongleFirmwareFacts {
  public:
    FixedDongleFacts(QString firmwareVersion, QString wifiMacAddress)
        : firmwareVersion_(std::move(firmwareVersion)),
          wifiMacAddress_(std::move(wifiMacAddress)) {}

    QString firmwareVersion() const override { return firmwareVersion_; }
    QString wifiMacAddress() const override { return wifiMacAddress_; }

  private:
    QString firmwareVersion_;
    QString wifiMacAddress_;
};

struct SoftwareInfoCase {
    int languageId;
    const char* firmwareVersion;
    const char* wifiMacAddress;
    const char* expected;  // UTF-8
};

void PrintTo(const SoftwareInfoCase& c, std::ostream* os) {
    *os << "language " << c.languageId << " firmware \"" << c.firmwareVersion << "\" MAC \""
        << c.wifiMacAddress << '"';
}

class SoftwareInfoTest : public LanguageStringTest,
                         public testing::WithParamInterface<SoftwareInfoCase> {};

TEST_P(SoftwareInfoTest, ListsWhatTheDongleHasReported) {
    const SoftwareInfoCase& c = GetParam();
    const InstalledTranslation translation(c.languageId);
    const FixedDongleFacts dongle(QString::fromLatin1(c.firmwareVersion),
                                  QString::fromLatin1(c.wifiMacAddress));
    // getSoftwareInfo writes its result here; starting at -1 makes the test fail if the width is
    // left untouched.
    int width = -1;
    const QString info =
        CLanguageString::getInstance()->getSoftwareInfo(QStringLiteral("Arial"), 13, width, dongle);
    EXPECT_EQ(info, QString::fromUtf8(c.expected));

    // The width is that of the widest line, whichever line it is.
    QFont font(QStringLiteral("Arial"));
    // Family and pixel size have to equal the arguments passed to getSoftwareInfo above, or the
    // two widths would be measured in different fonts.
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // Equality alone would also hold if both widths were 0, for instance with a font that measures
    // nothing.
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, widest);
}

// The version line comes first in each row, and the firmware and MAC lines appear independently of
// each other. The firmware line is the translated text with the product name put in for %1, then a
// space and the version, which is why the name moves to the end of the Dutch phrase. The program
// version is written out in the expected texts, so a new version means changing them.
INSTANTIATE_TEST_SUITE_P(
    Dongles, SoftwareInfoTest,
    testing::Values(SoftwareInfoCase{LANGUAGES_ID_EN_US, "", "", "Version 4.0.2.49428"},
                    SoftwareInfoCase{LANGUAGES_ID_EN_US, "1.2.3", "",
                                     "Version 4.0.2.49428\nKestroZive firmware version 1.2.3"},
                    SoftwareInfoCase{LANGUAGES_ID_EN_US, "", "00:11:22:33:44:55",
                                     "Version 4.0.2.49428\nMAC Address 00:11:22:33:44:55"},
                    SoftwareInfoCase{LANGUAGES_ID_EN_US, "1.2.3", "00:11:22:33:44:55",
                                     "Version 4.0.2.49428\nKestroZive firmware version 1.2.3\n"
                                     "MAC Address 00:11:22:33:44:55"},
                    // Only the program's own words are translated; the MAC line stays English.
                    SoftwareInfoCase{LANGUAGES_ID_NL_NL, "1.2.3", "00:11:22:33:44:55",
                                     "Versie 4.0.2.49428\nFirmwareversie van KestroZive 1.2.3\n"
                                     "MAC Address 00:11:22:33:44:55"},
                    SoftwareInfoCase{LANGUAGES_ID_ZH_SIMPLIFIED, "1.2.3", "",
                                     "版本 4.0.2.49428\nKestroZive 固件版本 1.2.3"}));

}  // namespace
