// File version resources of the Win32 interface, for non-Windows hosts. A stand-in executable
// carries its version resource in one text line of the file, from the marker word to the line's
// end (a script carries it in a comment):
//   # KESTRO-VERSIONINFO FileVersion=1.2.3.4 Translation=0409:04b0
// Translation gives the language and code page (hexadecimal) of the string table; every other
// Name=Value pair (no blanks inside) is a string of that table.
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);
KESTRO_WIN32_API BOOL WINAPI GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size,
                                                 LPVOID data);
// Sub-blocks "\VarFileInfo\Translation" (length in bytes of the WORD language / code page
// pairs) and "\StringFileInfo\llllcccc\Name" (length in characters with the terminator).
KESTRO_WIN32_API BOOL WINAPI VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer,
                                            UINT* length);
