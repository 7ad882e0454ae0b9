// Basic types and calling-convention macros of the Win32 interface, for non-Windows hosts.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const
#define VOID void
#define FAR
#define NEAR
#define IN
#define OUT
#define OPTIONAL

#ifdef __cplusplus
#define KESTRO_WIN32_EXTERN_C extern "C"
#define KESTRO_WIN32_BEGIN extern "C" {
#define KESTRO_WIN32_END }
#else
#define KESTRO_WIN32_EXTERN_C
#define KESTRO_WIN32_BEGIN
#define KESTRO_WIN32_END
#endif

// C linkage keeps the names unmangled, so C and C++ callers link to the same symbol; default
// visibility exports it even from a library built with hidden visibility.
#define KESTRO_WIN32_API KESTRO_WIN32_EXTERN_C __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE, UCHAR, BOOLEAN;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef UCHAR* PUCHAR;
typedef unsigned short WORD, USHORT;
typedef WORD* PWORD;
typedef USHORT* PUSHORT;
typedef short SHORT;
typedef int INT;
typedef unsigned int UINT;
// Fixed at 32 bits because `unsigned long` is 64 bits wide on LP64 hosts, which would change
// structure layouts and the wraparound of DWORD arithmetic.
typedef uint32_t DWORD, ULONG;
typedef int32_t LONG;
typedef DWORD* PDWORD;
typedef DWORD* LPDWORD;
typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG, DWORDLONG, DWORD64;
typedef intptr_t INT_PTR, LONG_PTR, LPARAM, LRESULT;
typedef uintptr_t UINT_PTR, ULONG_PTR, DWORD_PTR, WPARAM, SIZE_T;
typedef ULONG_PTR* PULONG_PTR;
typedef char CHAR;
// Takes the host's wchar_t, commonly 4 bytes outside Windows, so buffer sizes in bytes must come
// from sizeof(WCHAR), not from a fixed 2.
typedef wchar_t WCHAR;
typedef CHAR* LPSTR;
typedef CHAR* PSTR;
typedef CHAR* PCHAR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCSTR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef WCHAR* PWCHAR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
typedef void* HMODULE;
typedef void* HINSTANCE;
typedef struct HWND__* HWND;
typedef void* HLOCAL;
typedef LONG HRESULT;
typedef int (*FARPROC)(void);

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
// All bits set, so a test against null does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | (((WORD)((BYTE)(b))) << 8)))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. The high word is widened to
// DWORD before the shift, since shifting a promoted int could overflow into its sign bit.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | (((DWORD)((WORD)(b))) << 16)))

typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID, *LPGUID;
typedef const GUID* LPCGUID;
#ifdef __cplusplus
// A reference in C++ and a pointer in C are both passed as an address, so one C-linkage function
// serves both.
#define REFGUID const GUID&
#else
#define REFGUID const GUID*
#endif

typedef union _LARGE_INTEGER {
    struct {
        // LowPart overlays the low half of QuadPart only on a little-endian host. The sign sits in
        // HighPart: a QuadPart of -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    // The offset halves share storage with Pointer, so setting one overwrites the other.
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        PVOID Pointer;
    };
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;
