#include <windows.h>

#include "core/system_language.h"
#include "core/windows_language.h"

// The user's interface language; a user without one (the call reports 0) gets the system's
// default language.
Languages_ID systemLanguageId() {
    const LANGID userLanguage = GetUserDefaultUILanguage();
    return languageForWindowsLangId(userLanguage != 0 ? userLanguage : GetSystemDefaultLangID());
}
