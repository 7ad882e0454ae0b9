// HID parser types of the HID class driver.
#pragma once

#ifndef KESTRO_WIN32_WINDOWS_H
#error "<hidpi.h> needs <windows.h> included before it, as on Windows"
#endif

#include "kestro_win32/base_types.h"

typedef LONG NTSTATUS;
typedef USHORT USAGE, *PUSAGE;

// The struct is only declared, so code using this header can pass the pointer on but not look
// inside.
typedef struct _HIDP_PREPARSED_DATA* PHIDP_PREPARSED_DATA;

typedef struct _HIDP_CAPS {
    USAGE Usage;
    USAGE UsagePage;
    USHORT InputReportByteLength;
    USHORT OutputReportByteLength;
    USHORT FeatureReportByteLength;
    // Holds the place of 34 bytes, which puts the next field at offset 44 and makes the struct 64
    // bytes long.
    USHORT Reserved[17];
    USHORT NumberLinkCollectionNodes;
    USHORT NumberInputButtonCaps;
    USHORT NumberInputValueCaps;
    USHORT NumberInputDataIndices;
    USHORT NumberOutputButtonCaps;
    USHORT NumberOutputValueCaps;
    USHORT NumberOutputDataIndices;
    USHORT NumberFeatureButtonCaps;
    USHORT NumberFeatureValueCaps;
    USHORT NumberFeatureDataIndices;
} HIDP_CAPS, *PHIDP_CAPS;

// Success is not zero here, so compare a result with this value instead of testing it for 0.
#define HIDP_STATUS_SUCCESS ((NTSTATUS)0x00110000)
#define HIDP_STATUS_INVALID_PREPARSED_DATA ((NTSTATUS)0xC0110001)

KESTRO_WIN32_API NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA PreparsedData, PHIDP_CAPS Capabilities);
