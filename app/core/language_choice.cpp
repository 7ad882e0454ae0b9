/*
 * Turns a device model or the system's language settings into one of the program's language ids,
 * and an id into a loaded translation. chooseLanguage decides the id, asking its callback when the
 * model leaves the choice open; languageForMacPreferences maps a macOS locale through a table,
 * with Chinese split by script tag or territory. loadTranslation gets its path from
 * translationResource and fills the caller's translator. Both table lookups fall back to English
 * when no row matches.
 */
#include "core/language_choice.h"

#include <QTranslator>
#include <array>

namespace {

struct LanguageResource {
    Languages_ID id;
    const char* resource;
};

// A row short of the stated size would be zero-filled: id 0, which is simplified Chinese, with a
// null resource.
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

struct LocaleLanguage {
    QLocale::Language language;
    Languages_ID id;
};

// Chinese has no row because it is decided before this table is searched, English because it is
// the fallback.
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

Languages_ID languageForMacPreferences(const QString& firstPreferredLanguage,
                                       QLocale::Language systemLanguage,
                                       QLocale::Territory systemTerritory) {
    if (systemLanguage == QLocale::Chinese) {
        // The whole tag is compared: "zh-Hans-CN" is not "zh-Hans", so the territory decides, and
        // China gives simplified.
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
    // An empty function would throw std::bad_function_call here; for device model 5 it is not
    // called at all.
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
