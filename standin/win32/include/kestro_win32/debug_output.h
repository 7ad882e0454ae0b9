// Text for an attached debugger.
#pragma once

#include "kestro_win32/base_types.h"

// Hands a zero-terminated text to the debugger; the text is passed on unchanged (no line end
// is added). Here the text is kept for tests (kestro_win32/debug_output_sink.h).
KESTRO_WIN32_API void OutputDebugStringA(LPCSTR lpOutputString);
