// The COM-style calling convention of plug-in interfaces: an interface is reached through a
// pointer to a pointer to its function table, and every function takes that pointer first.
#pragma once

#include <CoreFoundation/CFUUID.h>

CF_EXTERN_C_BEGIN

typedef SInt32 HRESULT;
typedef UInt32 ULONG;
typedef void* LPVOID;
typedef CFUUIDBytes REFIID;

#define S_OK ((HRESULT)0x00000000L)
#define E_NOINTERFACE ((HRESULT)0x80000004L)

// The first members of every interface table: the interface query and the reference count.
#define IUNKNOWN_C_GUTS                                                    \
    void* _reserved;                                                       \
    HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv); \
    ULONG (*AddRef)(void* thisPointer);                                    \
    ULONG (*Release)(void* thisPointer)

CF_EXTERN_C_END
