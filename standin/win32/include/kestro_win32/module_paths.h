// The running program's file name and the current folder of the Win32 interface, for
// non-Windows hosts.
//
// GetModuleFileName gives the Windows path of the host executable when it lies inside a drive
// of the simulated machine ("C:\Tools\raskett.exe"). An executable outside every drive has no
// Windows path: it is then given as its host path with backslashes ("\opt\build\raskett"), a
// drive-relative form that the stand-ins' path mapping does not resolve. Tests copy programs
// into the machine before they run them.
#pragma once

#include "kestro_win32/base_types.h"

// Only the running program (module null).
KESTRO_WIN32_API DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
KESTRO_WIN32_API DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Changes the host process's working folder to the folder that the Windows path maps to.
KESTRO_WIN32_API BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path);
KESTRO_WIN32_API BOOL WINAPI SetCurrentDirectoryA(LPCSTR path);
