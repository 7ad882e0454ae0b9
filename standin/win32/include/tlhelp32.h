// Toolhelp declarations of the Win32 interface, for non-Windows hosts (included after
// windows.h, as on Windows).
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<tlhelp32.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/process_snapshot.h"
