// The Win32 interface as far as the suite uses it, for non-Windows hosts. Each area has its own
// header below; this one gathers them as the system's windows.h does.
#pragma once

// The headers that need windows.h first check for this.
#define KESTRO_WIN32_WINDOWS_H 1

#include "kestro_win32/base_types.h"
#include "kestro_win32/errors.h"
#include "kestro_win32/handles.h"
#include "kestro_win32/code_pages.h"
#include "kestro_win32/current_directory.h"
#include "kestro_win32/device_io.h"
#include "kestro_win32/files.h"
#include "kestro_win32/debug_output.h"
#include "kestro_win32/file_management.h"
#include "kestro_win32/find_files.h"
#include "kestro_win32/file_mapping.h"
#include "kestro_win32/temporary_path.h"
#include "mmsystem.h"
#include "kestro_win32/environment.h"
#include "kestro_win32/file_times.h"
#include "kestro_win32/gdi.h"
#include "kestro_win32/language.h"
#include "kestro_win32/module_paths.h"
#include "kestro_win32/performance_counter.h"
#include "kestro_win32/power.h"
#include "kestro_win32/processes.h"
#include "kestro_win32/process_access.h"
#include "kestro_win32/version_resources.h"
#include "kestro_win32/windowing.h"
#include "kestro_win32/synchronization.h"
#include "kestro_win32/overlapped_io.h"
#include "kestro_win32/modules.h"
#include "kestro_win32/error_messages.h"
