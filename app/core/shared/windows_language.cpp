/*
 * Maps a Windows language id to a translation by splitting it into primary language and
 * sublanguage. Chinese is decided by its sublanguage, the table's languages by the primary id
 * alone, and the rest become English.
 */
#include "core/windows_language.h"

#include <array>

namespace {

// Windows primary language ids of the languages with a translation; Chinese is handled apart
// because its sublanguage decides between the two scripts.
struct WindowsPrimaryLanguage {
    uint16_t primary;
    Languages_ID id;
};

constexpr uint16_t kWindowsPrimaryChinese = 0x04;
constexpr uint16_t kWindowsSublanguageChineseSimplified = 0x02;
// The low ten bits are the primary language, the upper six the sublanguage: 0x0804 splits into
// 0x04 and 0x02, Simplified Chinese.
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

}  // namespace

Languages_ID languageForWindowsLangId(uint16_t windowsLangId) {
    const uint16_t primary = windowsLangId & kWindowsPrimaryLanguageMask;
    const uint16_t sublanguage = windowsLangId >> kWindowsSublanguageShift;
    if (primary == kWindowsPrimaryChinese) {
        return sublanguage == kWindowsSublanguageChineseSimplified ? LANGUAGES_ID_ZH_SIMPLIFIED
                                                                   : LANGUAGES_ID_ZH_TRADITIONAL;
    }
    // Regional variants share an entry: 0x0c07, Austrian German, masks to 0x07 and gives
    // LANGUAGES_ID_DE_DE.
    for (const WindowsPrimaryLanguage& entry : kWindowsPrimaryLanguages) {
        if (entry.primary == primary) {
            return entry.id;
        }
    }
    // English itself has no table entry and arrives here, as does the id 0.
    return LANGUAGES_ID_EN_US;
}
