/*
 * Shows a bitmap in a borderless window in the middle of the screen, runs the install while it is
 * visible, and closes it once the application runs or a time limit passes. The first paint starts
 * the clock and a timer; the timer's ticks first take the window out of the topmost layer and
 * later destroy it, which ends the message loop. The window procedure finds its state in the
 * static variables here. They are not reset after a run, so the code serves one splash per
 * process.
 */
#include "splash_window.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tool_process.h"
#include "update_handle.h"

static const wchar_t _gp_szClassName[] = L"OrbaloProClass";
static int _gp_isSetTimer = 0;
/* 0 during the topmost phase, 1 once a tick has ended it. */
static int _gp_bSplashImageIsShow = 0;
static int64_t _gp_splashImageStartTime = 0;
/* Once the window exists, WM_DESTROY deletes the bitmap; before that, updateKestro_SplashRun has
   to do it on its error paths. */
static HBITMAP _gp_hbmInitBmp = NULL;
static BITMAP _gp_bmInitBmp;
static const UINT_PTR _gp_idTimer1 = 1;

enum {
    TIMER_PERIOD_MS = 10,
    /* Both limits are in microseconds and count from the first paint: 2 seconds and 45 seconds. */
    TOPMOST_PHASE_US = 2000000,
    LONGEST_SPLASH_US = 45000000,
};

/* The current time in microseconds, from the high-resolution counter (the one clock of the
 * splash, so that tests can run it faster). */
static int64_t updateKestro_NowMicroseconds(void) {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    /* At 10 MHz a count of 25000001 gives 2 whole seconds, or 2000000, plus 5000001 * 1000000 /
       10000000 = 500000, together 2500000. Multiplying the full count first would overflow after
       about ten days of counting. */
    if (!QueryPerformanceCounter(&count) || !QueryPerformanceFrequency(&frequency) ||
        frequency.QuadPart <= 0) {
        return 0;
    }
    /* Split so that the multiplication cannot overflow. */
    return count.QuadPart / frequency.QuadPart * 1000000 +
           count.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

/* Brings the splash to the foreground, also when another thread's window has it: this thread
 * shares that thread's input for a moment, with the foreground lock time-out at 0. */
static void updateKestro_BringToForeground(HWND hwnd) {
    const HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = GetWindowThreadProcessId(foreground, NULL);
    const DWORD thisThread = GetCurrentThreadId();
    DWORD savedTimeout = 0;
    if (foregroundThread == thisThread) {
        SetForegroundWindow(hwnd);
        return;
    }
    AttachThreadInput(thisThread, foregroundThread, TRUE);
    /* The time-out is a setting of the whole session, not of this window, so the old value is kept
       and written back below. When setting it, the number itself travels in the pointer argument. */
    SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &savedTimeout, 0);
    SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, (PVOID)(uintptr_t)0, 0);
    AllowSetForegroundWindow(ASFW_ANY);
    SetForegroundWindow(hwnd);
    SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, (PVOID)(uintptr_t)savedTimeout, 0);
    AttachThreadInput(thisThread, foregroundThread, FALSE);
}

static void updateKestro_Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC windowDc = BeginPaint(hwnd, &paint);
    HDC memoryDc;
    /* Later paints must not restart the clock, or a repaint would prolong the splash. */
    if (!_gp_isSetTimer) {
        _gp_bSplashImageIsShow = 0;
        _gp_splashImageStartTime = updateKestro_NowMicroseconds();
        _gp_isSetTimer = 1;
        SetTimer(hwnd, _gp_idTimer1, TIMER_PERIOD_MS, NULL);
    }
    memoryDc = CreateCompatibleDC(windowDc);
    if (memoryDc != NULL) {
        const HGDIOBJ previous = SelectObject(memoryDc, _gp_hbmInitBmp);
        BitBlt(windowDc, 0, 0, _gp_bmInitBmp.bmWidth, _gp_bmInitBmp.bmHeight, memoryDc, 0, 0,
               SRCCOPY);
        /* The bitmap has to leave the memory context before that is deleted: GDI does not delete a
           bitmap that is still selected, and WM_DESTROY deletes this one later. */
        SelectObject(memoryDc, previous);
        DeleteDC(memoryDc);
    }
    EndPaint(hwnd, &paint);
}

static void updateKestro_Tick(HWND hwnd) {
    const int64_t elapsed = updateKestro_NowMicroseconds() - _gp_splashImageStartTime;
    if (elapsed <= TOPMOST_PHASE_US) {
        return;
    }
    /* Happens on the first tick past 2 seconds. The return leaves the closing test to the next
       tick, so the splash gives up its topmost place even when the application already runs. */
    if (!_gp_bSplashImageIsShow) {
        _gp_bSplashImageIsShow = 1;
        SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        updateKestro_BringToForeground(hwnd);
        return;
    }
    /* Ticks wait while the install blocks the thread, but the clock goes on. After an install of
       50 seconds, the first tick ends the topmost phase and the next one closes the window. */
    if (elapsed > LONGEST_SPLASH_US || _updateKestro_AppRunningCheck() > 0) {
        printf("DestroyWindow\n");
        DestroyWindow(hwnd);
    }
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            updateKestro_Paint(hwnd);
            return 0;
        case WM_TIMER:
            updateKestro_Tick(hwnd);
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, _gp_idTimer1);
            DeleteObject(_gp_hbmInitBmp);
            _gp_hbmInitBmp = NULL;
            /* Makes GetMessageW return 0, which ends the loop in updateKestro_SplashRun. */
            PostQuitMessage(0);
            return 0;
        case WM_CREATE:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

static wchar_t* updateKestro_WidePath(const char* path) {
    /* With -1 as the input length the result counts the terminator, so the buffer needs no extra
       character. The caller frees the returned string. */
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
    wchar_t* wide;
    if (length <= 0 || (wide = malloc(sizeof(wchar_t) * (size_t)length)) == NULL) {
        return NULL;
    }
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, length) != length) {
        free(wide);
        return NULL;
    }
    return wide;
}

static HBITMAP updateKestro_BitmapLoad(const char* imagePath) {
    wchar_t* widePath = updateKestro_WidePath(imagePath);
    HBITMAP bitmap = NULL;
    if (widePath != NULL) {
        bitmap = (HBITMAP)LoadImageW(NULL, widePath, IMAGE_BITMAP, 0, 0,
                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        free(widePath);
    }
    return bitmap;
}

/* Returns 0 on every path, so a splash that cannot be shown does not change the exit code. The
   install comes after the window is created: if the class, bitmap or window fails, it does not
   run. */
int updateKestro_SplashRun(const char* imagePath, const char* zipFilePath) {
    WNDCLASSEXW windowClass;
    HWND hwnd;
    MSG msg;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hCursor = LoadCursorW(NULL, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = _gp_szClassName;
    if (!RegisterClassExW(&windowClass)) {
        printf("Window Registration Failed!\n");
        return 0;
    }
    _gp_hbmInitBmp = updateKestro_BitmapLoad(imagePath);
    if (_gp_hbmInitBmp == NULL ||
        GetObjectW(_gp_hbmInitBmp, sizeof _gp_bmInitBmp, &_gp_bmInitBmp) == 0) {
        printf("initial image is load failed\n");
        if (_gp_hbmInitBmp != NULL) {
            DeleteObject(_gp_hbmInitBmp);
        }
        return 0;
    }
    /* Centred on the primary screen: a bitmap 600 wide on a screen 1920 wide starts at (1920 -
       600) / 2 = 660. */
    hwnd = CreateWindowExW(WS_EX_TOPMOST, _gp_szClassName, L"", WS_POPUP,
                           (GetSystemMetrics(SM_CXSCREEN) - _gp_bmInitBmp.bmWidth) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - _gp_bmInitBmp.bmHeight) / 2,
                           _gp_bmInitBmp.bmWidth, _gp_bmInitBmp.bmHeight, NULL, NULL, NULL, NULL);
    if (hwnd == NULL) {
        fprintf(stderr, "Window Creation Failed! - error = %d\n", (int)GetLastError());
        DeleteObject(_gp_hbmInitBmp);
        return 0;
    }
    ShowWindow(hwnd, SW_SHOW);
    /* Sends WM_PAINT at once instead of leaving it to the message loop, so the image is drawn and
       the clock started before the install blocks this thread. */
    UpdateWindow(hwnd);
    /* The install runs before the message loop: the splash does not repaint meanwhile. */
    _updateKestro_Handle(zipFilePath);
    /* GetMessageW returns -1 on an error, so the test is for more than 0 and not just for nonzero. */
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    /* The tool runs on by itself; raskett only lets go of its handles. */
    if (gPi.hThread != NULL) {
        CloseHandle(gPi.hThread);
    }
    if (gPi.hProcess != NULL) {
        CloseHandle(gPi.hProcess);
    }
    return 0;
}
