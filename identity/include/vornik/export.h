// Symbol visibility of the identity library's C interface.
#pragma once

#if defined(_WIN32)
#if defined(VORNIK_BUILDING)
#define VORNIK_API __declspec(dllexport)
#else
#define VORNIK_API __declspec(dllimport)
#endif
#else
#define VORNIK_API __attribute__((visibility("default")))
#endif
