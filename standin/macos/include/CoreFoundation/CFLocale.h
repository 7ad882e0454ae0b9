// The user's locale and preferred languages. Against the stand-ins they come from the simulated
// machine's user-interface language (its system language when the user has none).
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFBase.h>

CF_EXTERN_C_BEGIN

typedef const struct kestro_CFLocale* CFLocaleRef;

CFTypeID CFLocaleGetTypeID(void);
// The user's preferred languages, most preferred first, as language tags ("zh-Hans", "en");
// owned by the caller.
CFArrayRef CFLocaleCopyPreferredLanguages(void);
// The user's current locale; owned by the caller.
CFLocaleRef CFLocaleCopyCurrent(void);
// The locale's identifier ("zh_CN", "en_US"); owned by the locale.
CFStringRef CFLocaleGetIdentifier(CFLocaleRef locale);

CF_EXTERN_C_END
