// Which user-interface language the program shows and where its translation comes from.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/languages_id.h"
#include "core/system_language.h"
#include "core/windows_language.h"

class QTranslator;

// The device model of the Latin-American edition, whose users get Spanish whatever the system
// says.
inline constexpr int kSpanishEditionDeviceModel = 5;

// The language for the macOS settings: the first entry of the user's preferred languages (empty
// when the list is empty) and the language and territory of the system locale. Chinese is
// decided by the preferred language "zh-Hans" or "zh-Hant" when it is one of them, otherwise by
// the territory: China, Macau and Hong Kong read simplified, every other territory traditional.
Languages_ID languageForMacPreferences(const QString& firstPreferredLanguage,
                                       QLocale::Language systemLanguage,
                                       QLocale::Territory systemTerritory);

// The language for a dongle of the given device model; the system is asked only when the model
// does not fix the language.
Languages_ID chooseLanguage(int deviceModel,
                            const std::function<Languages_ID()>& systemLanguage = systemLanguageId);

// The compiled translation resource of a language; any id without one gives the English
// resource.
QString translationResource(int languageId);

// Loads the translation of a language into the caller's translator, which the caller installs.
// Returns whether the resource loaded; a translator that failed to load stays empty, and texts
// then show their keys.
bool loadTranslation(int languageId, QTranslator& translator);
