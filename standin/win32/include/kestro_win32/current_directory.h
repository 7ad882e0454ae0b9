// The process's current folder in its Windows form.
#pragma once

#include "kestro_win32/base_types.h"

// The host's current folder as a path on a drive of the simulated machine ("E:\x" inside a
// volume, "C:\..." inside the system drive folder). A current folder outside every drive has
// no Windows form: the call then fails with ERROR_PATH_NOT_FOUND.
KESTRO_WIN32_API DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
