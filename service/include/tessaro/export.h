// Symbol visibility of the service library's C interface.
#pragma once

#if defined(_WIN32)
#if defined(TESSARO_BUILDING)
#define ZD_API __declspec(dllexport)
#else
#define ZD_API __declspec(dllimport)
#endif
#else
#define ZD_API __attribute__((visibility("default")))
#endif
