#include <QLocale>
#include <QStringList>

#include "core/language_choice.h"
#include "core/system_language.h"

// On macOS the system locale's list of interface languages is the user's AppleLanguages
// preference in the user's order.
Languages_ID systemLanguageId() {
    const QLocale system = QLocale::system();
    const QStringList preferred = system.uiLanguages();
    return languageForMacPreferences(preferred.value(0), system.language(), system.territory());
}
