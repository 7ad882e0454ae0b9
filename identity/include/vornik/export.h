// Symbol visibility of the identity library's C interface.
#pragma once

// VORNIK_STATIC: the source is compiled into another program (the update tool carries the hub
// walk of its own HID layer) and neither exports nor imports the name.
#if defined(VORNIK_STATIC)
#define VORNIK_API
#elif defined(_WIN32)
#if defined(VORNIK_BUILDING)
#define VORNIK_API __declspec(dllexport)
#else
#define VORNIK_API __declspec(dllimport)
#endif
#else
#define VORNIK_API __attribute__((visibility("default")))
#endif
