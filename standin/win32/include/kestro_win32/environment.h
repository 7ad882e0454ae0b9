// Environment variables of the Win32 interface, for non-Windows hosts. PUBLIC and TEMP (and
// TMP) are the Windows paths of the simulated machine's public and temporary folders; other
// names are read from the host environment.
#pragma once

#include "kestro_win32/base_types.h"

KESTRO_WIN32_API DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
KESTRO_WIN32_API DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

#ifdef UNICODE
#define GetEnvironmentVariable GetEnvironmentVariableW
#else
#define GetEnvironmentVariable GetEnvironmentVariableA
#endif
