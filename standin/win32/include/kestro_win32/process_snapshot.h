// Toolhelp process snapshots of the Win32 interface, for non-Windows hosts: the processes of
// the simulated machine's process table, never the host's.
#pragma once

#include "kestro_win32/base_types.h"

#define TH32CS_SNAPPROCESS 0x00000002

typedef struct tagPROCESSENTRY32W {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    ULONG_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *PPROCESSENTRY32W, *LPPROCESSENTRY32W;

typedef struct tagPROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    ULONG_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[MAX_PATH];
} PROCESSENTRY32, *PPROCESSENTRY32, *LPPROCESSENTRY32;

// Only TH32CS_SNAPPROCESS; the process id argument is ignored for it, as on Windows.
KESTRO_WIN32_API HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
KESTRO_WIN32_API BOOL WINAPI Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
KESTRO_WIN32_API BOOL WINAPI Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
KESTRO_WIN32_API BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
KESTRO_WIN32_API BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
