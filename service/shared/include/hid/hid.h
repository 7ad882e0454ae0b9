// The HID access layer: enumerate HID interfaces, open one, read and write reports, close.
// The plain functions keep the contracts of the common open-source hidapi interface; the
// additions below them carry what the dongles need (a process-wide write lock with a shutdown
// switch, searches by report sizes, product string and serial number). The Windows searches that
// tie a HID interface to the USB device of a volume or of another HID interface are declared
// apart, in hid_device_tree.h.
//
// One back end per platform: hid_win.cpp (SetupAPI, the HID class driver, overlapped I/O) and
// hid_mac.cpp (the IOKit HID manager, one read thread with its own run loop per open device).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#define HID_API_EXPORT __declspec(dllexport)
#else
#define HID_API_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// One node of the enumeration list; every string is allocated by the list and freed with it.
struct hid_device_info {
    char* path;  // interface path: opens the device
    unsigned short vendor_id;
    unsigned short product_id;
    wchar_t* serial_number;  // or null (macOS: empty string when missing)
    unsigned short release_number;
    wchar_t* manufacturer_string;  // or null (macOS: empty string when missing)
    wchar_t* product_string;       // or null (macOS: empty string when missing)
    unsigned short usage_page;
    unsigned short usage;
    int interface_number;               // number after "&mi_" in the path; -1 when absent
    unsigned int input_report_length;   // report id byte included
    unsigned int output_report_length;  // report id byte included
    unsigned int dev_inst;              // device node of the interface (Windows only)
    struct hid_device_info* next;
};

// An open device; opaque to callers.
typedef struct hid_device_ hid_device;

// ---- plain functions: results are a handle or null, a byte count or -1, 0 or -1 ----

// Loads the HID class library once (Windows) or creates the HID manager (macOS); 0 or -1.
HID_API_EXPORT int hid_init(void);
HID_API_EXPORT int hid_exit(void);

// Every HID interface when both ids are 0; otherwise both ids must match.
HID_API_EXPORT struct hid_device_info* hid_enumerate(unsigned short vendor_id,
                                                     unsigned short product_id);
HID_API_EXPORT void hid_free_enumeration(struct hid_device_info* devices);

// The first interface with both ids and, when `serial_number` is given, that serial number.
HID_API_EXPORT hid_device* hid_open(unsigned short vendor_id, unsigned short product_id,
                                    const wchar_t* serial_number);
HID_API_EXPORT hid_device* hid_open_path(const char* path);

// Writes one whole report (first byte: report id, 0 for none); bytes written or -1. Refused
// after hid_waitDestroy.
HID_API_EXPORT int hid_write(hid_device* device, const unsigned char* data, size_t length);

// Reads one input report: bytes read, 0 on time-out, -1 on error; milliseconds -1 blocks. A
// report id byte of 0 is dropped. On Windows a read that times out stays pending and the next
// call continues it.
HID_API_EXPORT int hid_read_timeout(hid_device* device, unsigned char* data, size_t length,
                                    int milliseconds);
HID_API_EXPORT int hid_read(hid_device* device, unsigned char* data, size_t length);
HID_API_EXPORT int hid_set_nonblocking(hid_device* device, int nonblock);

HID_API_EXPORT int hid_send_feature_report(hid_device* device, const unsigned char* data,
                                           size_t length);
HID_API_EXPORT int hid_get_feature_report(hid_device* device, unsigned char* data, size_t length);

HID_API_EXPORT int hid_get_manufacturer_string(hid_device* device, wchar_t* string, size_t maxlen);
HID_API_EXPORT int hid_get_product_string(hid_device* device, wchar_t* string, size_t maxlen);
HID_API_EXPORT int hid_get_serial_number_string(hid_device* device, wchar_t* string, size_t maxlen);
HID_API_EXPORT int hid_get_indexed_string(hid_device* device, int string_index, wchar_t* string,
                                          size_t maxlen);

// The device's last error text, or null.
HID_API_EXPORT const wchar_t* hid_error(hid_device* device);

// Cancels pending I/O and frees the device; null is ignored.
HID_API_EXPORT void hid_close(hid_device* device);

// ---- additions ----

// Creates the process-wide write lock, then hid_init; called once before any search.
HID_API_EXPORT int hid_preinit(void);
// Shutdown switch: from now on every hid_write fails at once.
HID_API_EXPORT int hid_waitDestroy(void);

HID_API_EXPORT hid_device* hid_openForProduct(unsigned short vendor_id, unsigned short product_id,
                                              const wchar_t* product);
// "Matching" below: both ids equal and both report lengths equal; the first match wins.
HID_API_EXPORT hid_device* hid_openForReportSize(unsigned short vendor_id,
                                                 unsigned short product_id,
                                                 unsigned int input_length,
                                                 unsigned int output_length);
// Also stores a new copy of the node's serial number (null when none) before opening.
HID_API_EXPORT hid_device* hid_openForReportSizeGetSN(unsigned short vendor_id,
                                                      unsigned short product_id,
                                                      unsigned int input_length,
                                                      unsigned int output_length,
                                                      wchar_t** serial_number);
HID_API_EXPORT hid_device* hid_openForReportSizeAndSerialNumber(unsigned short vendor_id,
                                                                unsigned short product_id,
                                                                unsigned int input_length,
                                                                unsigned int output_length,
                                                                const wchar_t* serial_number);
// Number of attached matching interfaces.
HID_API_EXPORT int hid_searchDeviceForReportSize(unsigned short vendor_id,
                                                 unsigned short product_id,
                                                 unsigned int input_length,
                                                 unsigned int output_length);

// Interface-number searches: stubs that return null.
HID_API_EXPORT hid_device* hid_openForInterfaceNumberGetSN(unsigned short vendor_id,
                                                           unsigned short product_id,
                                                           int interface_number,
                                                           wchar_t** serial_number);
HID_API_EXPORT hid_device* hid_openForInterfaceNumberAndSerialNumber(unsigned short vendor_id,
                                                                     unsigned short product_id,
                                                                     int interface_number,
                                                                     const wchar_t* serial_number);

#ifdef __cplusplus
}
#endif
