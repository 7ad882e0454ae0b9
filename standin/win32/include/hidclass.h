// The HID interface class of the Win32 interface, for non-Windows hosts.
#pragma once

#include "kestro_win32/base_types.h"

// Interface class of HID devices: 4D1E55B2-F16F-11CF-88CB-001111000030.
KESTRO_WIN32_API const GUID GUID_DEVINTERFACE_HID;
