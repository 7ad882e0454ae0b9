/*
 * Turns a text number into its key and the key into the installed translation.
 */
#include "language_string.h"

#include <QCoreApplication>
#include <array>

namespace {

constexpr char kTranslationContext[] = "CLanguageString";

#define MENDOR_LANGUAGE_TEXT_KEY_STRING(key) #key,
// Expands the same list as the TextId enum, so numbers and keys stay in step when a text is added.
constexpr std::array<const char*, CLanguageString::TEXT_ID_COUNT> kTextKeys{
    MENDOR_LANGUAGE_TEXT_KEYS(MENDOR_LANGUAGE_TEXT_KEY_STRING)};
#undef MENDOR_LANGUAGE_TEXT_KEY_STRING

}  // namespace

const char* CLanguageString::textKey(unsigned id) {
    return id < kTextKeys.size() ? kTextKeys[id] : nullptr;
}

QString CLanguageString::getMultiStr(unsigned id) {
    const char* key = textKey(id);
    return key == nullptr ? QString() : QCoreApplication::translate(kTranslationContext, key);
}
