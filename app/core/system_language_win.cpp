#include <windows.h>

#include "core/system_language.h"
#include "core/windows_language.h"

// The user's interface language. A user without one (the call reports 0) reads as English.
Languages_ID systemLanguageId() {
    return languageForWindowsLangId(GetUserDefaultUILanguage());
}
