// The user-interface languages of the program. The numbers are shared with the update tool, so
// they are fixed and not consecutive.
#pragma once

enum Languages_ID : int {
    LANGUAGES_ID_ZH_SIMPLIFIED = 0,
    LANGUAGES_ID_ZH_TRADITIONAL = 1,
    LANGUAGES_ID_EN_US = 5,  // the default
    LANGUAGES_ID_DE_DE = 50,
    LANGUAGES_ID_FR_FR = 60,
    LANGUAGES_ID_IT_IT = 65,
    LANGUAGES_ID_JA_JP = 70,
    LANGUAGES_ID_KO_KR = 75,
    LANGUAGES_ID_RU_RU = 85,
    LANGUAGES_ID_SV_SE = 90,
    LANGUAGES_ID_ES_ES = 95,
    LANGUAGES_ID_PL_PL = 100,
    LANGUAGES_ID_DA_DK = 101,
    LANGUAGES_ID_NL_NL = 102,
};
