// Calls of the HID class driver library (hid.dll). Programs load the library at run time; the
// declarations name the entry points GetProcAddress returns.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<hidsdi.h> needs <windows.h> included before it, as on Windows"
#endif

#include "hidpi.h"
#include "kestro_win32/base_types.h"

typedef struct _HIDD_ATTRIBUTES {
    ULONG Size;
    USHORT VendorID;
    USHORT ProductID;
    USHORT VersionNumber;
} HIDD_ATTRIBUTES, *PHIDD_ATTRIBUTES;

KESTRO_WIN32_API BOOLEAN HidD_GetAttributes(HANDLE HidDeviceObject, PHIDD_ATTRIBUTES Attributes);
KESTRO_WIN32_API BOOLEAN HidD_GetSerialNumberString(HANDLE HidDeviceObject, PVOID Buffer,
                                                    ULONG BufferLength);
KESTRO_WIN32_API BOOLEAN HidD_GetManufacturerString(HANDLE HidDeviceObject, PVOID Buffer,
                                                    ULONG BufferLength);
KESTRO_WIN32_API BOOLEAN HidD_GetProductString(HANDLE HidDeviceObject, PVOID Buffer,
                                               ULONG BufferLength);
KESTRO_WIN32_API BOOLEAN HidD_GetIndexedString(HANDLE HidDeviceObject, ULONG StringIndex,
                                               PVOID Buffer, ULONG BufferLength);
KESTRO_WIN32_API BOOLEAN HidD_SetFeature(HANDLE HidDeviceObject, PVOID ReportBuffer,
                                         ULONG ReportBufferLength);
KESTRO_WIN32_API BOOLEAN HidD_GetFeature(HANDLE HidDeviceObject, PVOID ReportBuffer,
                                         ULONG ReportBufferLength);
// Sets how many input reports the driver keeps for the handle (2 to 512; 32 when never set).
KESTRO_WIN32_API BOOLEAN HidD_SetNumInputBuffers(HANDLE HidDeviceObject, ULONG NumberBuffers);
KESTRO_WIN32_API BOOLEAN HidD_GetPreparsedData(HANDLE HidDeviceObject,
                                               PHIDP_PREPARSED_DATA* PreparsedData);
KESTRO_WIN32_API BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA PreparsedData);
