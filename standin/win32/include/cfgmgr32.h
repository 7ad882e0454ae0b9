// The configuration manager's device tree calls of the Win32 interface, for non-Windows hosts.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<cfgmgr32.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/base_types.h"

typedef DWORD DEVINST, *PDEVINST;
typedef DWORD DEVNODE, *PDEVNODE;
typedef DWORD CONFIGRET;

#define MAX_DEVICE_ID_LEN 200

#define CR_SUCCESS 0x00000000
#define CR_INVALID_POINTER 0x00000003
#define CR_INVALID_FLAG 0x00000004
#define CR_INVALID_DEVNODE 0x00000005
#define CR_NO_SUCH_DEVNODE 0x0000000D
#define CR_BUFFER_SMALL 0x0000001A
#define CR_NO_SUCH_VALUE 0x00000025

#define CM_DRP_DRIVER 0x0000000A

#ifndef REG_SZ
#define REG_SZ 1
#endif

KESTRO_WIN32_API CONFIGRET CM_Get_Parent(PDEVINST pdnDevInst, DEVINST dnDevInst, ULONG ulFlags);

// The device instance id; CR_BUFFER_SMALL when it does not fit with its terminating NUL.
KESTRO_WIN32_API CONFIGRET CM_Get_Device_IDA(DEVINST dnDevInst, PSTR Buffer, ULONG BufferLen,
                                             ULONG ulFlags);

// Registry properties of a device node; the suite reads CM_DRP_DRIVER. With a buffer too small
// (or none) the needed size in bytes is stored in *pulLength and CR_BUFFER_SMALL returned.
KESTRO_WIN32_API CONFIGRET CM_Get_DevNode_Registry_PropertyA(DEVINST dnDevInst, ULONG ulProperty,
                                                             PULONG pulRegDataType, PVOID Buffer,
                                                             PULONG pulLength, ULONG ulFlags);
