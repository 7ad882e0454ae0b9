#include "core/language_choice.h"

#include <QTranslator>
#include <array>

namespace {

struct LanguageResource {
    Languages_ID id;
    const char* resource;
};

constexpr std::array<LanguageResource, 14> kLanguageResources{{
    {LANGUAGES_ID_ZH_SIMPLIFIED, ":/lang_zhSimp.qm"},
    {LANGUAGES_ID_ZH_TRADITIONAL, ":/lang_zhTrad.qm"},
    {LANGUAGES_ID_EN_US, ":/lang_enUS.qm"},
    {LANGUAGES_ID_DE_DE, ":/lang_deDE.qm"},
    {LANGUAGES_ID_FR_FR, ":/lang_frFR.qm"},
    {LANGUAGES_ID_IT_IT, ":/lang_itIT.qm"},
    {LANGUAGES_ID_JA_JP, ":/lang_jaJP.qm"},
    {LANGUAGES_ID_KO_KR, ":/lang_koKO.qm"},
    {LANGUAGES_ID_RU_RU, ":/lang_ruRU.qm"},
    {LANGUAGES_ID_SV_SE, ":/lang_svSE.qm"},
    {LANGUAGES_ID_ES_ES, ":/lang_esES.qm"},
    {LANGUAGES_ID_PL_PL, ":/lang_plPL.qm"},
    {LANGUAGES_ID_DA_DK, ":/lang_daDK.qm"},
    {LANGUAGES_ID_NL_NL, ":/lang_nlNL.qm"},
}};

// Windows primary language ids of the languages with a translation; Chinese is handled apart
// because its sublanguage decides between the two scripts.
struct WindowsPrimaryLanguage {
    uint16_t primary;
    Languages_ID id;
};

constexpr uint16_t kWindowsPrimaryChinese = 0x04;
constexpr uint16_t kWindowsSublanguageChineseSimplified = 0x02;
constexpr uint16_t kWindowsPrimaryLanguageMask = 0x03ff;
constexpr int kWindowsSublanguageShift = 10;

constexpr std::array<WindowsPrimaryLanguage, 11> kWindowsPrimaryLanguages{{
    {0x06, LANGUAGES_ID_DA_DK},
    {0x07, LANGUAGES_ID_DE_DE},
    {0x0a, LANGUAGES_ID_ES_ES},
    {0x0c, LANGUAGES_ID_FR_FR},
    {0x10, LANGUAGES_ID_IT_IT},
    {0x11, LANGUAGES_ID_JA_JP},
    {0x12, LANGUAGES_ID_KO_KR},
    {0x13, LANGUAGES_ID_NL_NL},
    {0x15, LANGUAGES_ID_PL_PL},
    {0x19, LANGUAGES_ID_RU_RU},
    {0x1d, LANGUAGES_ID_SV_SE},
}};

struct LocaleLanguage {
    QLocale::Language language;
    Languages_ID id;
};

constexpr std::array<LocaleLanguage, 11> kLocaleLanguages{{
    {QLocale::Danish, LANGUAGES_ID_DA_DK},
    {QLocale::Dutch, LANGUAGES_ID_NL_NL},
    {QLocale::French, LANGUAGES_ID_FR_FR},
    {QLocale::German, LANGUAGES_ID_DE_DE},
    {QLocale::Italian, LANGUAGES_ID_IT_IT},
    {QLocale::Japanese, LANGUAGES_ID_JA_JP},
    {QLocale::Korean, LANGUAGES_ID_KO_KR},
    {QLocale::Polish, LANGUAGES_ID_PL_PL},
    {QLocale::Russian, LANGUAGES_ID_RU_RU},
    {QLocale::Spanish, LANGUAGES_ID_ES_ES},
    {QLocale::Swedish, LANGUAGES_ID_SV_SE},
}};

Languages_ID chineseForTerritory(QLocale::Territory territory) {
    switch (territory) {
        case QLocale::China:
        case QLocale::Macau:
        case QLocale::HongKong:
            return LANGUAGES_ID_ZH_SIMPLIFIED;
        default:
            return LANGUAGES_ID_ZH_TRADITIONAL;
    }
}

}  // namespace

Languages_ID languageForWindowsLangId(uint16_t windowsLangId) {
    const uint16_t primary = windowsLangId & kWindowsPrimaryLanguageMask;
    const uint16_t sublanguage = windowsLangId >> kWindowsSublanguageShift;
    if (primary == kWindowsPrimaryChinese) {
        return sublanguage == kWindowsSublanguageChineseSimplified ? LANGUAGES_ID_ZH_SIMPLIFIED
                                                                   : LANGUAGES_ID_ZH_TRADITIONAL;
    }
    for (const WindowsPrimaryLanguage& entry : kWindowsPrimaryLanguages) {
        if (entry.primary == primary) {
            return entry.id;
        }
    }
    return LANGUAGES_ID_EN_US;
}

Languages_ID languageForMacPreferences(const QString& firstPreferredLanguage,
                                       QLocale::Language systemLanguage,
                                       QLocale::Territory systemTerritory) {
    if (systemLanguage == QLocale::Chinese) {
        if (firstPreferredLanguage == QLatin1String("zh-Hans")) {
            return LANGUAGES_ID_ZH_SIMPLIFIED;
        }
        if (firstPreferredLanguage == QLatin1String("zh-Hant")) {
            return LANGUAGES_ID_ZH_TRADITIONAL;
        }
        return chineseForTerritory(systemTerritory);
    }
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.language == systemLanguage) {
            return entry.id;
        }
    }
    return LANGUAGES_ID_EN_US;
}

Languages_ID chooseLanguage(int deviceModel, const std::function<Languages_ID()>& systemLanguage) {
    if (deviceModel == kSpanishEditionDeviceModel) {
        return LANGUAGES_ID_ES_ES;
    }
    return systemLanguage();
}

QString translationResource(int languageId) {
    for (const LanguageResource& entry : kLanguageResources) {
        if (entry.id == languageId) {
            return QString::fromLatin1(entry.resource);
        }
    }
    return QStringLiteral(":/lang_enUS.qm");
}

bool loadTranslation(int languageId, QTranslator& translator) {
    return translator.load(translationResource(languageId));
}
