// Opening a file or web address with the handler the user chose for it, for non-Windows hosts.
// The simulated machine has no handlers: the stand-in records what was opened, in the machine's
// "opened.txt" (one line per call: operation, a tab, the file or address), and reports success.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<shellapi.h> needs <windows.h> included before it, as on Windows"
#endif

#include <windows.h>

#define SW_SHOWNORMAL 1

// A value above 32 on success; SE_ERR_FNF (2) for a null file.
KESTRO_WIN32_API HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile,
                                                LPCWSTR lpParameters, LPCWSTR lpDirectory,
                                                INT nShowCmd);

#define SE_ERR_FNF 2
