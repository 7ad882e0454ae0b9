// Device interface enumeration of the Win32 interface (SetupAPI), for non-Windows hosts. The
// structures keep the natural alignment of 64-bit Windows.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<setupapi.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/base_types.h"

#define DIGCF_DEFAULT 0x00000001
#define DIGCF_PRESENT 0x00000002
#define DIGCF_ALLCLASSES 0x00000004
#define DIGCF_PROFILE 0x00000008
#define DIGCF_DEVICEINTERFACE 0x00000010

#define ANYSIZE_ARRAY 1

typedef PVOID HDEVINFO;

// The members fill 4 + 16 + 4 + 8 = 32 bytes with no padding. SetupAPI callers set cbSize to this
// size before passing the structure.
typedef struct _SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

typedef struct _SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
} SP_DEVICE_INTERFACE_DATA, *PSP_DEVICE_INTERFACE_DATA;

// DevicePath continues into the caller's larger buffer. Its 5 bytes of members are padded to 8,
// and cbSize holds that fixed size, not the size of the whole buffer.
typedef struct _SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;
    CHAR DevicePath[ANYSIZE_ARRAY];
} SP_DEVICE_INTERFACE_DETAIL_DATA_A, *PSP_DEVICE_INTERFACE_DETAIL_DATA_A;

#define SPINT_ACTIVE 0x00000001

#ifdef __cplusplus
static_assert(sizeof(SP_DEVINFO_DATA) == 32);
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 32);
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 8);
#endif

// The present interfaces of one interface class (Flags must hold DIGCF_DEVICEINTERFACE); the
// set is a snapshot taken now. INVALID_HANDLE_VALUE on failure.
KESTRO_WIN32_API HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator,
                                               HWND hwndParent, DWORD Flags);

// Callers count MemberIndex up from 0 until the call returns FALSE, which in SetupAPI is how the
// end of the set is reported.
KESTRO_WIN32_API BOOL SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet,
                                                  PSP_DEVINFO_DATA DeviceInfoData,
                                                  const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                                  PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);

// Usually called twice: first with no buffer, to learn RequiredSize, then with a buffer of that
// size. The first call returns FALSE by design, so its result alone does not mean failure.
KESTRO_WIN32_API BOOL SetupDiGetDeviceInterfaceDetailA(
    HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
    PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
    DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize, PSP_DEVINFO_DATA DeviceInfoData);

// Each set obtained from SetupDiGetClassDevsA is released here once, also when enumeration stops
// early.
KESTRO_WIN32_API BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
