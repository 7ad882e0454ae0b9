// Device contexts and bitmaps of the Win32 interface, for non-Windows hosts. Headless: a window
// device context draws into the window's recorded surface (see headless_display.h).
#pragma once

#include "kestro_win32/base_types.h"

typedef void* HGDIOBJ;
typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HBRUSH__* HBRUSH;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

#define SRCCOPY ((DWORD)0x00CC0020)

#define IMAGE_BITMAP 0
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADFROMFILE 0x00000010
#define LR_CREATEDIBSECTION 0x00002000

KESTRO_WIN32_API HDC WINAPI CreateCompatibleDC(HDC dc);
KESTRO_WIN32_API BOOL WINAPI DeleteDC(HDC dc);
KESTRO_WIN32_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
KESTRO_WIN32_API BOOL WINAPI DeleteObject(HGDIOBJ object);
KESTRO_WIN32_API BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height,
                                    HDC source, int sourceX, int sourceY, DWORD rop);
KESTRO_WIN32_API int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer);
KESTRO_WIN32_API int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer);

// Only IMAGE_BITMAP with LR_LOADFROMFILE: an uncompressed 24- or 32-bit .bmp file, loaded at its
// own size (cx and cy 0) as a device-independent section.
KESTRO_WIN32_API HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx,
                                          int cy, UINT flags);
KESTRO_WIN32_API HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx,
                                          int cy, UINT flags);

#ifdef UNICODE
#define GetObject GetObjectW
#define LoadImage LoadImageW
#else
#define GetObject GetObjectA
#define LoadImage LoadImageA
#endif
