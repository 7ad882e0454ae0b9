// Toolhelp declarations of the Win32 interface, for non-Windows hosts (included after
// windows.h, as on Windows).
#pragma once

#include "kestro_win32/process_snapshot.h"
