/* The install-and-start step of raskett. */
#ifndef RASKETT_UPDATE_HANDLE_H
#define RASKETT_UPDATE_HANDLE_H

#include <windows.h>

/* Process information of the started tool. */
extern PROCESS_INFORMATION gPi;

/* Installs the tool from the package when none is installed or the package holds a newer
 * version, then starts the installed tool (when there is one). */
void _updateKestro_Handle(const char* zipFilePath);

#endif
