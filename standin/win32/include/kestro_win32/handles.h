// Closing kernel object handles.
#pragma once

#include "kestro_win32/base_types.h"


KESTRO_WIN32_API BOOL CloseHandle(HANDLE handle);

