// The C runtime's file opens as C programs of the windows flavour see them on this host: fopen
// takes a Windows path, which goes through the drive-letter mapping as every Win32 file call
// does (a relative path stays relative to the current folder). The target
// standin_win32_c_runtime includes this header ahead of each C source, so the program's own
// fopen calls are these; C++ code has its own seams.
#pragma once

#include <stdio.h>

#include "kestro_win32/base_types.h"

// fopen of the mapped path; null with errno ENOENT (and ERROR_PATH_NOT_FOUND) for a path that
// names no folder of the machine.
KESTRO_WIN32_API FILE* kestro_win32_fopen(const char* path, const char* mode);

#define fopen kestro_win32_fopen
