// The user's temporary folder.
#pragma once

#include "kestro_win32/base_types.h"

// Writes the temporary folder in Windows form, ending in a backslash, and returns its length
// without the terminating zero. When the buffer is too small nothing is written and the length
// the buffer needs (terminating zero included) is returned; 0 on failure.
KESTRO_WIN32_API DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
