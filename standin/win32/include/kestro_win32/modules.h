// Loading libraries at run time. The system's own libraries that the suite loads (hid.dll from
// the system folder) are built into the stand-in; any other path is a host library of the
// simulated machine. A bare file name is searched for in the running program's folder, then in
// the current folder.
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
KESTRO_WIN32_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
KESTRO_WIN32_API BOOL FreeLibrary(HMODULE hLibModule);
// "C:\Windows\System32" on the simulated machine.
KESTRO_WIN32_API UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
