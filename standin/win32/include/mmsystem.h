// Multimedia system calls; the suite uses only the timer resolution calls.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<mmsystem.h> needs <windows.h> included before it, as on Windows"
#endif

#include "timeapi.h"
