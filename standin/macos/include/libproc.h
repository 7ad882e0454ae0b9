// Our stand-in of the macOS process-information call the suite uses: the executable path of a
// process.
#pragma once

#include <stdint.h>
#include <sys/param.h>

#define PROC_PIDPATHINFO_MAXSIZE (4 * MAXPATHLEN)

#ifdef __cplusplus
extern "C" {
#endif

// Writes the path of the executable of process `pid` (zero-terminated) into `buffer`; the
// length of the path, or 0 with errno set (ESRCH no such process, ENOMEM buffer too small).
int proc_pidpath(int pid, void* buffer, uint32_t buffersize);

#ifdef __cplusplus
}
#endif
