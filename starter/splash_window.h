/* The splash window of raskett: the bitmap centred on the screen, topmost for two seconds,
 * then a normal foreground window until the tool runs or 45 seconds have passed. */
#ifndef RASKETT_SPLASH_WINDOW_H
#define RASKETT_SPLASH_WINDOW_H

#include <windows.h>

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* Shows the splash with the bitmap file `imagePath`, runs the install-and-start step for the
 * package `zipFilePath`, then the message loop until the splash closes. The exit code: 0. */
int updateKestro_SplashRun(const char* imagePath, const char* zipFilePath);

#endif
