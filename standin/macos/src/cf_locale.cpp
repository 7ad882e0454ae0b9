#include <CoreFoundation/CFLocale.h>

#include <array>
#include <string>
#include <vector>

#include "cf_string.h"
#include "kestro/machine/current_machine.h"

namespace kestro::cf {

namespace {

class Locale final : public Object {
  public:
    static CFTypeID typeId() {
        static const CFTypeID id = registerType();
        return id;
    }
    explicit Locale(const std::string& identifier)
        : Object(typeId()), identifier_(createString(identifier)) {}
    ~Locale() override { CFRelease(identifier_); }

    CFStringRef identifier() const { return identifier_; }

  private:
    const CFStringRef identifier_;
};

// How a macOS user set to a machine's language id appears: the tag at the head of the preferred
// languages and the identifier of the current locale.
struct MacLanguage {
    uint16_t languageId;
    const char* preferredTag;
    const char* localeIdentifier;
};

constexpr MacLanguage kEnglish{0x0409, "en", "en_US"};

constexpr std::array<MacLanguage, 24> kMacLanguages{{
    kEnglish,
    {0x0809, "en-GB", "en_GB"},
    {0x0804, "zh-Hans", "zh_CN"},
    {0x1004, "zh-Hans", "zh_SG"},
    {0x0404, "zh-Hant", "zh_TW"},
    {0x0c04, "zh-Hant", "zh_HK"},
    {0x1404, "zh-Hant", "zh_MO"},
    {0x0406, "da", "da_DK"},
    {0x0407, "de", "de_DE"},
    {0x0807, "de-CH", "de_CH"},
    {0x0c0a, "es", "es_ES"},
    {0x080a, "es-MX", "es_MX"},
    {0x040c, "fr", "fr_FR"},
    {0x0c0c, "fr-CA", "fr_CA"},
    {0x0410, "it", "it_IT"},
    {0x0411, "ja", "ja_JP"},
    {0x0412, "ko", "ko_KR"},
    {0x0413, "nl", "nl_NL"},
    {0x0813, "nl-BE", "nl_BE"},
    {0x0415, "pl", "pl_PL"},
    {0x0416, "pt-BR", "pt_BR"},
    {0x0419, "ru", "ru_RU"},
    {0x041d, "sv", "sv_SE"},
    {0x081d, "sv-FI", "sv_FI"},
}};

// The user's language on the current machine; English for a language id not listed.
const MacLanguage& userLanguage() {
    const auto machine = machine::currentMachine();
    const uint16_t user = machine->uiLanguage();
    const uint16_t languageId = user != 0 ? user : machine->systemLanguage();
    for (const MacLanguage& language : kMacLanguages) {
        if (language.languageId == languageId) {
            return language;
        }
    }
    return kEnglish;
}

}  // namespace

}  // namespace kestro::cf

using kestro::cf::Locale;

extern "C" {

CFTypeID CFLocaleGetTypeID(void) {
    return Locale::typeId();
}

// The user's language first, then English as the fallback a macOS user keeps in the list.
CFArrayRef CFLocaleCopyPreferredLanguages(void) {
    const std::string first = kestro::cf::userLanguage().preferredTag;
    std::vector<CFStringRef> tags{kestro::cf::createString(first)};
    if (first != kestro::cf::kEnglish.preferredTag) {
        tags.push_back(kestro::cf::createString(kestro::cf::kEnglish.preferredTag));
    }
    CFArrayRef languages =
        CFArrayCreate(kCFAllocatorDefault, reinterpret_cast<const void**>(tags.data()),
                      static_cast<CFIndex>(tags.size()), &kCFTypeArrayCallBacks);
    for (CFStringRef tag : tags) {
        CFRelease(tag);
    }
    return languages;
}

CFLocaleRef CFLocaleCopyCurrent(void) {
    return kestro::cf::refOf<CFLocaleRef>(new Locale(kestro::cf::userLanguage().localeIdentifier));
}

CFStringRef CFLocaleGetIdentifier(CFLocaleRef locale) {
    return kestro::cf::expect<Locale>(locale, "CFLocaleGetIdentifier").identifier();
}

}  // extern "C"
