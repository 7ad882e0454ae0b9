// User interface language of the Win32 interface, for non-Windows hosts: the language that the
// simulated machine declares (machine.json "uiLanguage", English when absent).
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
