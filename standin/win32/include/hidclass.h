// The HID interface class of the Win32 interface, for non-Windows hosts.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<hidclass.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/base_types.h"

// Interface class of HID devices: 4D1E55B2-F16F-11CF-88CB-001111000030.
KESTRO_WIN32_API const GUID GUID_DEVINTERFACE_HID;
