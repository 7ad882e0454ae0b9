// The path mapping for code that opens files with the C library rather than through Win32
// calls (fopen on a Windows path): a Windows path with a drive letter becomes the host path
// that the drive maps to; a relative path stays as it is (the host working folder is the
// current folder that SetCurrentDirectory set).
#pragma once

#include "kestro_win32/base_types.h"

// 1 and the host path in `hostPath` (at most `size` bytes with the terminator); 0 when the
// path names no folder of the machine or the result does not fit.
KESTRO_WIN32_API int kestro_win32_host_path(const char* path, char* hostPath, size_t size);
