// Mapping files into memory.
#pragma once

#include "kestro_win32/base_types.h"

#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

#define ERROR_DISK_FULL 112L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_FILE_INVALID 1006L
#define ERROR_MAPPED_ALIGNMENT 1132L

// A mapping object over an opened plain file (no page-file mappings, no names). The maximum
// size 0 means the file's size; a larger size extends the file (PAGE_READWRITE on a handle
// opened for writing). While a mapping object or one of its views exists, the file cannot be
// deleted, by this process or another one.
KESTRO_WIN32_API HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes,
                                           DWORD flProtect, DWORD dwMaximumSizeHigh,
                                           DWORD dwMaximumSizeLow, LPCSTR lpName);

// Maps `dwNumberOfBytesToMap` bytes (0: to the end of the mapping) from an offset that is a
// multiple of the allocation granularity (64 KiB). Writes reach the file, and other processes
// that map the file see them. The view keeps the mapping object alive after CloseHandle.
KESTRO_WIN32_API LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                      DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                      SIZE_T dwNumberOfBytesToMap);

// Unmaps the view that starts at `lpBaseAddress`.
KESTRO_WIN32_API BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);

// Writes the changed pages of a view range (0 bytes: to the end of the view) to the file.
KESTRO_WIN32_API BOOL FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush);
