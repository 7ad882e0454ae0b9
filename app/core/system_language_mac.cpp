#include <CoreFoundation/CoreFoundation.h>

#include <QLocale>
#include <QString>

#include "core/language_choice.h"
#include "core/system_language.h"

namespace {

// The UTF-8 text of a CF string; empty for anything else.
QString textOf(CFTypeRef value) {
    char text[128] = {};
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID() ||
        !CFStringGetCString(static_cast<CFStringRef>(value), text, sizeof text,
                            kCFStringEncodingUTF8)) {
        return QString();
    }
    return QString::fromUtf8(text);
}

// The head of the user's AppleLanguages preference; empty when the list is.
QString firstPreferredLanguage() {
    CFArrayRef languages = CFLocaleCopyPreferredLanguages();
    if (languages == nullptr) {
        return QString();
    }
    const QString first =
        CFArrayGetCount(languages) > 0 ? textOf(CFArrayGetValueAtIndex(languages, 0)) : QString();
    CFRelease(languages);
    return first;
}

// The user's current locale ("zh_CN"); the C locale when there is none.
QLocale currentLocale() {
    CFLocaleRef locale = CFLocaleCopyCurrent();
    if (locale == nullptr) {
        return QLocale::c();
    }
    const QLocale current(textOf(CFLocaleGetIdentifier(locale)));
    CFRelease(locale);
    return current;
}

}  // namespace

// The system's own answers: the user's preferred languages in the user's order and the current
// locale, as CoreFoundation gives them.
Languages_ID systemLanguageId() {
    const QLocale system = currentLocale();
    return languageForMacPreferences(firstPreferredLanguage(), system.language(),
                                     system.territory());
}
