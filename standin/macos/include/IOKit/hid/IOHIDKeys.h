// Property keys of HID devices and the options of the open calls.
#pragma once

#include <IOKit/IOTypes.h>

// These are plain C strings, while IOHIDDeviceGetProperty takes a CFStringRef, so a caller wraps a
// key in CFSTR or builds a CFString from it first.
#define kIOHIDTransportKey "Transport"
#define kIOHIDVendorIDKey "VendorID"
#define kIOHIDProductIDKey "ProductID"
#define kIOHIDVersionNumberKey "VersionNumber"
#define kIOHIDManufacturerKey "Manufacturer"
#define kIOHIDProductKey "Product"
#define kIOHIDSerialNumberKey "SerialNumber"
#define kIOHIDPrimaryUsagePageKey "PrimaryUsagePage"
#define kIOHIDPrimaryUsageKey "PrimaryUsage"
#define kIOHIDMaxInputReportSizeKey "MaxInputReportSize"
#define kIOHIDMaxOutputReportSizeKey "MaxOutputReportSize"

enum {
    kIOHIDOptionsTypeNone = 0x00,
};
typedef uint32_t IOHIDOptionsType;
