// The platform side of the log: reading service_config.ini, report files and the sink used
// without report files. One body per platform.
#pragma once

#include <stddef.h>

#include "log/log_config.h"

// An open report file.
typedef struct tZd_Log_FileTag tZd_Log_File;

// Reads service_config.ini from the temporary folder into `parser` (Start has been called;
// Finish is called here). A missing, unreadable or refused file leaves the values alone.
void zd_LogOutput_ReadConfigure(tZd_Log_ConfigParser* parser);

// Creates the new report file `path`, which must not exist yet; null when it cannot.
tZd_Log_File* zd_LogOutput_CreateReportFile(const char* path);
// Writes `length` bytes through to the file; the number of bytes written.
size_t zd_LogOutput_WriteReportFile(tZd_Log_File* file, const char* bytes, size_t length);
void zd_LogOutput_CloseReportFile(tZd_Log_File* file);

// Whether the volume that holds `folder` has room for another report file.
int zd_LogOutput_HasRoomForReportFile(const char* folder);

// The sink without a report file. Windows: the debugger output, which gets the line unchanged
// (at most 1023 characters). macOS: the standard output, with a line feed added when
// `needsLineEnd`, flushed.
void zd_LogOutput_WriteConsole(const char* line, int needsLineEnd);
