/* Files and folders of the install folder. */
#ifndef RASKETT_TOOL_FOLDER_H
#define RASKETT_TOOL_FOLDER_H

#include <stdint.h>

/* 1 when the path exists and is a regular file, else 0. */
int _updateKestro_FileIsExist(const char* path);

/* Deletes `path` with everything below it. Links and junctions are removed themselves and
 * never followed, so nothing outside `path` is touched; a child whose path would not fit in
 * MAX_PATH characters is left in place. 0 when everything is gone, -1 otherwise. */
int _updateKestro_recursiveDelete(const char* path);

/* Gives the file the DOS date (high 16 bits) and time (low 16 bits), read as local time, as
 * its creation and last-write time; the last-access time is kept. 0 or -1. */
int _updateKestro_change_file_date(const char* path, uint32_t dosDateTime);

#endif
