// Process creation of the Win32 interface, for non-Windows hosts. Processes are started inside
// the simulated machine and recorded in its process table (kestro/machine/process_table.h):
// a stand-in executable that is a host program (a "#!" script, or an executable ELF file) runs
// as a host process in a process group of its own; any other file is recorded as a process that
// runs until it is terminated. Nothing outside the machine's table is ever ended.
#pragma once

#include "kestro_win32/base_types.h"

#define STILL_ACTIVE 259L

typedef struct _STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;

typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// The executable is lpApplicationName or, when that is null, the first argument of the command
// line; either is a Windows path. Handle inheritance, creation flags, the environment block and
// the start-up information are accepted but not modelled. lpCurrentDirectory (a Windows path)
// becomes the host process's working folder.
KESTRO_WIN32_API BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                                            LPSECURITY_ATTRIBUTES processAttributes,
                                            LPSECURITY_ATTRIBUTES threadAttributes,
                                            BOOL inheritHandles, DWORD creationFlags,
                                            LPVOID environment, LPCWSTR currentDirectory,
                                            LPSTARTUPINFOW startupInfo,
                                            LPPROCESS_INFORMATION processInformation);
KESTRO_WIN32_API BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                                            LPSECURITY_ATTRIBUTES processAttributes,
                                            LPSECURITY_ATTRIBUTES threadAttributes,
                                            BOOL inheritHandles, DWORD creationFlags,
                                            LPVOID environment, LPCSTR currentDirectory,
                                            LPSTARTUPINFOA startupInfo,
                                            LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs; its exit code once it ended (a host process that was
// killed by a signal, or a process ended by TerminateProcess without a code seen here, reports
// the code given to TerminateProcess or 1).
KESTRO_WIN32_API BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
KESTRO_WIN32_API BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
KESTRO_WIN32_API DWORD WINAPI GetCurrentThreadId(void);

#ifdef UNICODE
#define STARTUPINFO STARTUPINFOW
#define CreateProcess CreateProcessW
#else
#define STARTUPINFO STARTUPINFOA
#define CreateProcess CreateProcessA
#endif
