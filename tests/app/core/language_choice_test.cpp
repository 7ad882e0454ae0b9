/*
 * Checks how a Windows language id, the macOS preferences or the device model lead to one
 * Languages_ID, and how a language id leads to a translation that loads. The mapping checks are
 * table-driven: a row holds the inputs and the expected id, a fixture class carries the row into a
 * TEST_P body, and the table below it supplies the rows. The mapping functions get their inputs as
 * arguments, so their tests depend on no system setting. The translation rows do need a Qt
 * application, which their fixture provides before its first test.
 */
#include "core/language_choice.h"

#include <gtest/gtest.h>

#include <QTranslator>
#include <ostream>

#include "qt_test_application.h"

namespace {

struct WindowsCase {
    uint16_t windowsLangId;
    Languages_ID expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of WindowsCase; without it a failing row would be printed as raw bytes. std::hex stays in force
// on the stream, hence the std::dec before the expected id.
void PrintTo(const WindowsCase& c, std::ostream* os) {
    *os << "0x" << std::hex << c.windowsLangId << std::dec << " -> " << c.expected;
}

class WindowsLanguageTest : public testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsLanguageTest, MapsTheUserInterfaceLanguageId) {
    EXPECT_EQ(languageForWindowsLangId(GetParam().windowsLangId), GetParam().expected);
}

// A language id holds the primary language in its low ten bits and the regional variant above
// them: 0x0807 is 0x007 (German) with variant 2 and gives the same result as 0x0407. For Chinese,
// primary language 0x004, the variant matters: 0x0804 gives simplified and 0x0404 traditional. Id
// 0, which names no language, gives English.
INSTANTIATE_TEST_SUITE_P(
    LanguageIds, WindowsLanguageTest,
    testing::Values(
        WindowsCase{0x0409, LANGUAGES_ID_EN_US},           // English, United States
        WindowsCase{0x0809, LANGUAGES_ID_EN_US},           // English, United Kingdom
        WindowsCase{0x0804, LANGUAGES_ID_ZH_SIMPLIFIED},   // Chinese, China
        WindowsCase{0x0404, LANGUAGES_ID_ZH_TRADITIONAL},  // Chinese, Taiwan
        WindowsCase{0x0c04, LANGUAGES_ID_ZH_TRADITIONAL},  // Chinese, Hong Kong
        WindowsCase{0x1004, LANGUAGES_ID_ZH_TRADITIONAL},  // Chinese, Singapore
        WindowsCase{0x1404, LANGUAGES_ID_ZH_TRADITIONAL},  // Chinese, Macau
        WindowsCase{0x0406, LANGUAGES_ID_DA_DK}, WindowsCase{0x0407, LANGUAGES_ID_DE_DE},
        WindowsCase{0x0807, LANGUAGES_ID_DE_DE},  // German, Switzerland
        WindowsCase{0x0c0a, LANGUAGES_ID_ES_ES},  // Spanish, modern sort
        WindowsCase{0x080a, LANGUAGES_ID_ES_ES},  // Spanish, Mexico
        WindowsCase{0x040c, LANGUAGES_ID_FR_FR},
        WindowsCase{0x0c0c, LANGUAGES_ID_FR_FR},  // French, Canada
        WindowsCase{0x0410, LANGUAGES_ID_IT_IT}, WindowsCase{0x0411, LANGUAGES_ID_JA_JP},
        WindowsCase{0x0412, LANGUAGES_ID_KO_KR}, WindowsCase{0x0413, LANGUAGES_ID_NL_NL},
        WindowsCase{0x0813, LANGUAGES_ID_NL_NL},  // Dutch, Belgium
        WindowsCase{0x0415, LANGUAGES_ID_PL_PL}, WindowsCase{0x0419, LANGUAGES_ID_RU_RU},
        WindowsCase{0x041d, LANGUAGES_ID_SV_SE},
        WindowsCase{0x081d, LANGUAGES_ID_SV_SE},  // Swedish, Finland
        WindowsCase{0x0416, LANGUAGES_ID_EN_US},  // Portuguese, Brazil: no translation
        WindowsCase{0x0000, LANGUAGES_ID_EN_US}));

// The language and territory of the system locale are held apart from the preferred language, so
// that a row can make them disagree.
struct MacCase {
    const char* firstPreferredLanguage;
    QLocale::Language language;
    QLocale::Territory territory;
    Languages_ID expected;
};

void PrintTo(const MacCase& c, std::ostream* os) {
    *os << '"' << c.firstPreferredLanguage << "\" "
        << QLocale::languageToCode(c.language).toStdString() << '-'
        << QLocale::territoryToCode(c.territory).toStdString() << " -> " << c.expected;
}

class MacLanguageTest : public testing::TestWithParam<MacCase> {};

TEST_P(MacLanguageTest, MapsThePreferencesAndTheSystemLocale) {
    const MacCase& c = GetParam();
    EXPECT_EQ(languageForMacPreferences(QString::fromUtf8(c.firstPreferredLanguage), c.language,
                                        c.territory),
              c.expected);
}

// The first row passes only if the preferred language decides, since its territory, Taiwan, gives
// traditional Chinese in the row with "en". A zh-Hans preference beside an English locale still
// gives English, so there the locale's language comes first.
INSTANTIATE_TEST_SUITE_P(
    Preferences, MacLanguageTest,
    testing::Values(
        // The preferred script decides Chinese whatever the territory.
        MacCase{"zh-Hans", QLocale::Chinese, QLocale::Taiwan, LANGUAGES_ID_ZH_SIMPLIFIED},
        MacCase{"zh-Hant", QLocale::Chinese, QLocale::China, LANGUAGES_ID_ZH_TRADITIONAL},
        // Otherwise the territory of the system locale.
        MacCase{"en", QLocale::Chinese, QLocale::HongKong, LANGUAGES_ID_ZH_SIMPLIFIED},
        MacCase{"en", QLocale::Chinese, QLocale::Taiwan, LANGUAGES_ID_ZH_TRADITIONAL},
        MacCase{"en", QLocale::Chinese, QLocale::China, LANGUAGES_ID_ZH_SIMPLIFIED},
        MacCase{"", QLocale::Chinese, QLocale::Macau, LANGUAGES_ID_ZH_SIMPLIFIED},
        MacCase{"", QLocale::Chinese, QLocale::Singapore, LANGUAGES_ID_ZH_TRADITIONAL},
        MacCase{"zh-Hans-CN", QLocale::Chinese, QLocale::Singapore, LANGUAGES_ID_ZH_TRADITIONAL},
        // Every other language is the system locale's, whatever the preferred language says.
        MacCase{"zh-Hans", QLocale::English, QLocale::UnitedStates, LANGUAGES_ID_EN_US},
        MacCase{"nl", QLocale::Dutch, QLocale::Netherlands, LANGUAGES_ID_NL_NL},
        MacCase{"da", QLocale::Danish, QLocale::Denmark, LANGUAGES_ID_DA_DK},
        MacCase{"fr-CA", QLocale::French, QLocale::Canada, LANGUAGES_ID_FR_FR},
        MacCase{"de", QLocale::German, QLocale::Austria, LANGUAGES_ID_DE_DE},
        MacCase{"it", QLocale::Italian, QLocale::Italy, LANGUAGES_ID_IT_IT},
        MacCase{"ja", QLocale::Japanese, QLocale::Japan, LANGUAGES_ID_JA_JP},
        MacCase{"ko", QLocale::Korean, QLocale::SouthKorea, LANGUAGES_ID_KO_KR},
        MacCase{"pl", QLocale::Polish, QLocale::Poland, LANGUAGES_ID_PL_PL},
        MacCase{"ru", QLocale::Russian, QLocale::Russia, LANGUAGES_ID_RU_RU},
        MacCase{"es-MX", QLocale::Spanish, QLocale::Mexico, LANGUAGES_ID_ES_ES},
        MacCase{"sv", QLocale::Swedish, QLocale::Finland, LANGUAGES_ID_SV_SE},
        MacCase{"pt-BR", QLocale::Portuguese, QLocale::Brazil, LANGUAGES_ID_EN_US},
        MacCase{"", QLocale::C, QLocale::AnyTerritory, LANGUAGES_ID_EN_US}));

TEST(ChooseLanguageTest, SpanishEditionIsSpanishWithoutAskingTheSystem) {
    bool asked = false;
    // The callback returns English, so a Spanish result cannot have come from it, and the flag
    // shows that it was not even called.
    const Languages_ID chosen = chooseLanguage(kSpanishEditionDeviceModel, [&] {
        asked = true;
        return LANGUAGES_ID_EN_US;
    });
    EXPECT_EQ(chosen, LANGUAGES_ID_ES_ES);
    EXPECT_FALSE(asked);
}

TEST(ChooseLanguageTest, OtherModelsTakeTheSystemLanguage) {
    for (int model : {0, 1, 4, 6, 7}) {
        // Dutch is neither the Spanish edition's language nor the English fallback, so this result
        // has to be the callback's.
        EXPECT_EQ(chooseLanguage(model, [] { return LANGUAGES_ID_NL_NL; }), LANGUAGES_ID_NL_NL)
            << "model " << model;
    }
}

// The id is a plain int so that rows can also hold numbers such as -1 and 103, which have no
// translation. Writing the numbers out also ties them to the resource names.
struct ResourceCase {
    int languageId;
    const char* resource;
};

void PrintTo(const ResourceCase& c, std::ostream* os) {
    *os << c.languageId << " -> " << c.resource;
}

class TranslationResourceTest : public testing::TestWithParam<ResourceCase> {
  protected:
    // Runs once before the first row of the suite, not once per row.
    static void SetUpTestSuite() { kestro::test::ensureQtApplication(); }
};

TEST_P(TranslationResourceTest, NamesTheLanguagesResourceAndItLoads) {
    EXPECT_EQ(translationResource(GetParam().languageId), QString::fromLatin1(GetParam().resource));
    QTranslator translator;
    // Loading is checked apart from the name, because a correct name still fails to load when the
    // resource is not built into the test program. For an id such as 103 this loads the English
    // file.
    EXPECT_TRUE(loadTranslation(GetParam().languageId, translator));
    EXPECT_FALSE(translator.isEmpty());
}

// The fallback is tried on both sides of the listed ids and in a gap: -1 lies below 0, 103 just
// above 102, and 3 between 1 and 5.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslationResourceTest,
    testing::Values(ResourceCase{0, ":/lang_zhSimp.qm"}, ResourceCase{1, ":/lang_zhTrad.qm"},
                    ResourceCase{5, ":/lang_enUS.qm"}, ResourceCase{50, ":/lang_deDE.qm"},
                    ResourceCase{60, ":/lang_frFR.qm"}, ResourceCase{65, ":/lang_itIT.qm"},
                    ResourceCase{70, ":/lang_jaJP.qm"}, ResourceCase{75, ":/lang_koKO.qm"},
                    ResourceCase{85, ":/lang_ruRU.qm"}, ResourceCase{90, ":/lang_svSE.qm"},
                    ResourceCase{95, ":/lang_esES.qm"}, ResourceCase{100, ":/lang_plPL.qm"},
                    ResourceCase{101, ":/lang_daDK.qm"}, ResourceCase{102, ":/lang_nlNL.qm"},
                    // Ids without a translation of their own fall back to English.
                    ResourceCase{3, ":/lang_enUS.qm"}, ResourceCase{-1, ":/lang_enUS.qm"},
                    ResourceCase{103, ":/lang_enUS.qm"}));

}  // namespace
