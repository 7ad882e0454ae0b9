// Symbol visibility of the service library's C interface.
#pragma once

// TESSARO_STATIC: the source is compiled into another program (the update tool carries the frame
// and report codecs) and neither exports nor imports the name.
#if defined(TESSARO_STATIC)
#define ZD_API
#elif defined(_WIN32)
#if defined(TESSARO_BUILDING)
#define ZD_API __declspec(dllexport)
#else
#define ZD_API __declspec(dllimport)
#endif
#else
#define ZD_API __attribute__((visibility("default")))
#endif
