// Conversions between code-page text and WCHAR (UTF-16) text. The ANSI and OEM code pages of
// this host are UTF-8.
#pragma once

#include "kestro_win32/base_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

// Refuses best-fit replacements for characters the code page lacks (UTF-8 has no such
// characters; the flag is refused with CP_UTF8 itself, as on Windows).
#define WC_NO_BEST_FIT_CHARS 0x00000400

typedef const CHAR* LPCCH;
typedef const WCHAR* LPCWCH;
typedef BOOL* LPBOOL;

// A length of -1 converts the text up to and including its terminating NUL; a destination size
// of 0 returns the size needed. Malformed input becomes U+FFFD.
KESTRO_WIN32_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr,
                                         int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);

KESTRO_WIN32_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr,
                                         int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                         LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar);
