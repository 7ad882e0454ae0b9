/* The update tool's process: whether it runs, and starting it. */
#ifndef RASKETT_TOOL_PROCESS_H
#define RASKETT_TOOL_PROCESS_H

#include <windows.h>

/* Number of running processes whose executable name is exactly "mendor.exe"; 0 when no
 * process snapshot can be taken. */
int _updateKestro_AppRunningCheck(void);

/* Starts the tool with the single argument "ManualProtection" ("\"<tool>\" ManualProtection"),
 * no inherited handles, no creation flags, this program's environment and current folder.
 * 1 and the process information in *process, else 0. */
int updateKestro_ToolStart(const char* toolPath, PROCESS_INFORMATION* process);

#endif
