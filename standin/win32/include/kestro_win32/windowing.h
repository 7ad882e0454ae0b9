// Windows, window classes, the message loop, timers and the foreground window of the Win32
// interface, for non-Windows hosts. Headless: nothing is drawn on a screen; each window's
// position, size, z-order state and contents are recorded (see headless_display.h). Windows
// belong to the thread that created them; messages and timers are served by that thread's
// GetMessage.
#pragma once

#include "kestro_win32/base_types.h"
#include "kestro_win32/gdi.h"

typedef WORD ATOM;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HMENU__* HMENU;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef VOID(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

// By Win32 convention right and bottom lie just outside the rectangle, so width is right - left:
// left 10 and right 110 make 100 pixels.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;

// Win32 callers set cbSize to sizeof(WNDCLASSEXW) before registering. The name fields are pointers
// that may instead carry a small integer, see IS_INTRESOURCE.
typedef struct tagWNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXW, *PWNDCLASSEXW, *LPWNDCLASSEXW;

typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// Carries a 16-bit identifier in a pointer argument. The WORD cast keeps the low 16 bits (0x17F00
// becomes 0x7F00) and ULONG_PTR widens the value to pointer size. The result must not be read as
// text.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// Tells an identifier from a real string pointer by testing that nothing is set above the low 16
// bits. A null pointer passes too, so test before dereferencing and treat null on its own where it
// matters.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_TIMER 0x0113

#define WS_OVERLAPPED 0x00000000L
// Takes the top bit of a 32-bit style, so styles belong in an unsigned DWORD: WS_POPUP |
// WS_VISIBLE is 0x90000000.
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
#define WS_EX_TOPMOST 0x00000008L
// The cast gives the smallest 32-bit int, a value no real coordinate or size is expected to take,
// so it can travel in the same int arguments.
#define CW_USEDEFAULT ((int)0x80000000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// These four are markers for the insertAfter argument of SetWindowPos, not handles of windows.
// HWND_TOP equals null, so a null insertAfter asks for the top rather than for no change;
// SWP_NOZORDER is what leaves the order alone.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
// The SWP_NO... flags make SetWindowPos disregard the matching arguments. SWP_NOSIZE | SWP_NOMOVE
// (0x0003) ignores x, y, width and height and changes just the z-order.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

// In Win32 the two requests use pvParam differently: the get request writes a DWORD through it,
// while the set request takes the new time-out in milliseconds as the pointer value itself.
#define SPI_GETFOREGROUNDLOCKTIMEOUT 0x2000
#define SPI_SETFOREGROUNDLOCKTIMEOUT 0x2001
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002
#define ASFW_ANY ((DWORD)-1)

#define COLOR_BTNFACE 15

KESTRO_WIN32_API ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass);
KESTRO_WIN32_API ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
// Win32 calls the window procedure with WM_CREATE before this returns, so the procedure must not
// rely on a handle the caller stores from the result.
KESTRO_WIN32_API HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName,
                                             DWORD style, int x, int y, int width, int height,
                                             HWND parent, HMENU menu, HINSTANCE instance,
                                             LPVOID parameter);
KESTRO_WIN32_API HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                             DWORD style, int x, int y, int width, int height,
                                             HWND parent, HMENU menu, HINSTANCE instance,
                                             LPVOID parameter);
KESTRO_WIN32_API BOOL WINAPI ShowWindow(HWND window, int command);
// Sends WM_PAINT to the window procedure when the window has something to paint.
KESTRO_WIN32_API BOOL WINAPI UpdateWindow(HWND window);
KESTRO_WIN32_API BOOL WINAPI DestroyWindow(HWND window);
// Window procedures pass on what they do not handle. The Win32 default for WM_CLOSE destroys the
// window but does not end the message loop; that takes PostQuitMessage, usually on WM_DESTROY.
KESTRO_WIN32_API LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
KESTRO_WIN32_API LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
KESTRO_WIN32_API BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width,
                                          int height, UINT flags);
KESTRO_WIN32_API int WINAPI GetSystemMetrics(int index);

KESTRO_WIN32_API VOID WINAPI PostQuitMessage(int exitCode);
// Despite the BOOL type Win32 defines three results: 0 for WM_QUIT, -1 for an error and another
// nonzero value for other messages. A loop that tests for nonzero alone would go on after an
// error. The exit code given to PostQuitMessage arrives in wParam.
KESTRO_WIN32_API BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin,
                                         UINT filterMax);
KESTRO_WIN32_API BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin,
                                         UINT filterMax);
KESTRO_WIN32_API BOOL WINAPI TranslateMessage(const MSG* message);
KESTRO_WIN32_API LRESULT WINAPI DispatchMessageW(const MSG* message);
KESTRO_WIN32_API LRESULT WINAPI DispatchMessageA(const MSG* message);

// Timers run on machine time: their period is scaled by the machine's time factor.
KESTRO_WIN32_API UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT periodMilliseconds,
                                          TIMERPROC callback);
KESTRO_WIN32_API BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

KESTRO_WIN32_API HWND WINAPI GetForegroundWindow(void);
KESTRO_WIN32_API BOOL WINAPI SetForegroundWindow(HWND window);
KESTRO_WIN32_API BOOL WINAPI AllowSetForegroundWindow(DWORD processId);
KESTRO_WIN32_API DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);
// An attachment made with TRUE lasts until the same pair of threads is passed again with FALSE, so
// callers need the detach on failure paths too.
KESTRO_WIN32_API BOOL WINAPI AttachThreadInput(DWORD attachingThread, DWORD targetThread,
                                               BOOL attach);
KESTRO_WIN32_API BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam,
                                                   UINT winIni);
KESTRO_WIN32_API BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam,
                                                   UINT winIni);

// Pair each successful call with EndPaint, using the same structure. Under Win32 rules BeginPaint
// also validates the update region; a WM_PAINT handler that leaves it out keeps being asked to
// paint.
KESTRO_WIN32_API HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
KESTRO_WIN32_API BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);

KESTRO_WIN32_API HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name);
KESTRO_WIN32_API HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
KESTRO_WIN32_API HBRUSH WINAPI GetSysColorBrush(int index);

#ifdef UNICODE
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define WNDCLASSEX WNDCLASSEXW
#define RegisterClassEx RegisterClassExW
#define CreateWindowEx CreateWindowExW
#define DefWindowProc DefWindowProcW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
#define SystemParametersInfo SystemParametersInfoW
#define LoadCursor LoadCursorW
#else
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define WNDCLASSEX WNDCLASSEXA
#define RegisterClassEx RegisterClassExA
#define CreateWindowEx CreateWindowExA
#define DefWindowProc DefWindowProcA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define SystemParametersInfo SystemParametersInfoA
#define LoadCursor LoadCursorA
#endif

// Follows MAKEINTRESOURCE, so its type fits LoadCursor under either setting. Without UNICODE it is
// an LPSTR and does not fit an explicit LoadCursorW.
#define IDC_ARROW MAKEINTRESOURCE(32512)
