// System message texts for error codes, and the local heap that returns them.
#pragma once

#include <stdarg.h>

#include "kestro_win32/base_types.h"

// With this flag lpBuffer carries the address of a pointer, cast to the string type; the call
// stores the allocated text there and the caller releases it with LocalFree.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
// MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT) is 1 << 10, or 0x400. language.h defines the same
// macro; the two must stay token-identical so that one source can include both.
#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040

KESTRO_WIN32_API DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId,
                                      DWORD dwLanguageId, LPSTR lpBuffer, DWORD nSize,
                                      va_list* Arguments);
KESTRO_WIN32_API DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId,
                                      DWORD dwLanguageId, LPWSTR lpBuffer, DWORD nSize,
                                      va_list* Arguments);

KESTRO_WIN32_API HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
KESTRO_WIN32_API HLOCAL LocalFree(HLOCAL hMem);
