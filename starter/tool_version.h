/* Versions of the update tool: read from an executable's version resource, and compared. */
#ifndef RASKETT_TOOL_VERSION_H
#define RASKETT_TOOL_VERSION_H

/* 1 and a new copy of the file's "FileVersion" text in *version (the caller frees it), else 0. */
int _updateKestro_AppFileVersionGet(const char* pFilePath, char** version);

/* Compares up to four dot-separated decimal numbers from the left, a missing part counting as
 * 0: negative when first < second, 0 when equal, positive when first > second. */
int updateKestro_VersionCompare(const char* first, const char* second);

#endif
