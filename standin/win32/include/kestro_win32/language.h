// User interface and system default languages of the Win32 interface, for non-Windows hosts:
// the languages that the simulated machine declares.
#pragma once

#include "kestro_win32/base_types.h"

typedef WORD LANGID;

#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))
#define PRIMARYLANGID(language) ((WORD)(language)&0x3ff)
#define SUBLANGID(language) ((WORD)(language) >> 10)
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01

KESTRO_WIN32_API LANGID WINAPI GetUserDefaultUILanguage(void);
// The system's default language (machine.json "systemLanguage", English when absent).
KESTRO_WIN32_API LANGID WINAPI GetSystemDefaultLangID(void);
