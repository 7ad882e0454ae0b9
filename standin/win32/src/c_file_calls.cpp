// The C runtime's file opens of the windows flavour's C++ code, as that code sees them on this
// host: the product's libraries are linked with "--wrap=fopen" (kestro_link_platform), so their
// fopen on a Windows path goes through the drive-letter mapping as every Win32 file call does.
#include <cstdio>

#include "kestro_win32/c_runtime_files.h"

extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
    return kestro_win32_fopen(path, mode);
}
