// Symbol visibility of the service library's C interface.
//
// ZD_API marks what the Windows DLL exports besides the hid_* family (hid.h): the function
// table's one entry point. ZD_INTERNAL marks functions shared between the library's own files:
// the DLL keeps them to itself, while the macOS build exports every global function, and the
// builds against the stand-ins let their tests reach them.
#pragma once

// TESSARO_STATIC: the source is compiled into another program (the update tool carries the frame
// and report codecs) and neither exports nor imports the name.
#if defined(TESSARO_STATIC)
#define ZD_API
#define ZD_INTERNAL
#elif defined(_WIN32)
#if defined(TESSARO_BUILDING)
#define ZD_API __declspec(dllexport)
#else
#define ZD_API __declspec(dllimport)
#endif
#define ZD_INTERNAL
#else
#define ZD_API __attribute__((visibility("default")))
#define ZD_INTERNAL __attribute__((visibility("default")))
#endif
