/* Which names Windows writes as themselves. Windows strips the trailing dots and spaces of a
 * name, and a reserved device name ("NUL", "COM1", with any extension, in any folder) reaches
 * the device rather than a file: a package entry with such a name would land on another entry or
 * on a device. Shared by every installer of the Windows build: raskett, and the package checks of
 * tarpex and mendor. */
#ifndef KESTRO_WINDOWS_FILE_NAME_H
#define KESTRO_WINDOWS_FILE_NAME_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the `length` bytes of the relative path `name` (parts separated by "/" or "\\") name
 * a file of that very name on Windows; 0 when it holds a ":" (a drive or a file's stream), or
 * when one of its parts other than "." ends in a dot or a space, or is, before its first dot and
 * the spaces before that, a reserved device name (ASCII case ignored). */
int windows_entry_name_is_plain(const char* name, size_t length);

#ifdef __cplusplus
}
#endif

#endif
