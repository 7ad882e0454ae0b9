// The Win32 interface as far as the suite uses it, for non-Windows hosts. Each area has its own
// header below; this one gathers them as the system's windows.h does.
#pragma once

#include "kestro_win32/base_types.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/handles.h"
#include "kestro_win32/code_pages.h"
#include "kestro_win32/current_directory.h"
#include "kestro_win32/device_io.h"
#include "kestro_win32/files.h"
#include "kestro_win32/debug_output.h"
#include "kestro_win32/file_management.h"
#include "kestro_win32/file_mapping.h"
#include "kestro_win32/temporary_path.h"
#include "mmsystem.h"
