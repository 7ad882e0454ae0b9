// MD5 digests (RFC 1321) of files and buffers as 32 lower-case hexadecimal digits.
#pragma once

#include <stdint.h>

#include "vornik/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Length of a digest text with its terminating NUL.
#define VORNIK_MD5_TEXT_SIZE 33

// Digest of the file's bytes into `out` (33 bytes), or into a new buffer the caller frees with
// free() when `out` is null. Null when the file cannot be opened or read, or on no memory.
VORNIK_API char* lutil_md5_file(const char* path, char* out);

// Digest of `len` bytes at `data`, into `out` or a new buffer as above.
VORNIK_API char* lutil_md5_data(const void* data, int len, char* out);

// Turns `words` 32-bit little-endian words at `buf` into host order in place.
VORNIK_API void byteReverse(uint8_t* buf, unsigned words);

#ifdef __cplusplus
}
#endif
