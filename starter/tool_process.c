/*
 * Counts the running tool processes from a system snapshot and launches the tool with a fixed
 * argument. The two functions are independent: the start does not look at the count, so a caller
 * that wants a single instance has to check first.
 */
#include "tool_process.h"

#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static const wchar_t gp_szToolImage[] = L"mendor.exe";
static const char gp_szToolArgument[] = "ManualProtection";

int _updateKestro_AppRunningCheck(void) {
    PROCESSENTRY32W entry;
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    memset(&entry, 0, sizeof entry);
    /* Process32FirstW fails unless dwSize holds the size of the structure. */
    entry.dwSize = sizeof entry;
    if (Process32FirstW(snapshot, &entry)) {
        do {
            /* The comparison is case-sensitive: "Mendor.exe" is not counted. */
            if (wcscmp(entry.szExeFile, gp_szToolImage) == 0) {
                ++count;
            }
        } while (Process32NextW(snapshot, &entry));
    }
    CloseHandle(snapshot);
    return count;
}

int updateKestro_ToolStart(const char* toolPath, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup;
    /* Room for two quotes, a space and the terminator: a 12-character path gives 12 + 17 + 4 = 33
       bytes, of which 32 are used. */
    const size_t size = strlen(toolPath) + sizeof gp_szToolArgument + 4;
    char* commandLine = malloc(size);
    BOOL started;
    if (commandLine == NULL) {
        return 0;
    }
    /* The quotes keep a path with spaces together as the program name, since CreateProcessA gets
       no separate application name. */
    snprintf(commandLine, size, "\"%s\" %s", toolPath, gp_szToolArgument);
    printf("cmd:%s\n", commandLine);
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    memset(process, 0, sizeof *process);
    started =
        CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, process);
    if (!started) {
        printf("CreateProcess failed - error = %lu\n", (unsigned long)GetLastError());
    }
    free(commandLine);
    return started ? 1 : 0;
}
