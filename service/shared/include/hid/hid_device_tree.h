// The Windows additions to the HID access layer (hid.h): searches that tie a HID interface to
// other devices through the Windows device tree: to the USB device of a storage volume, to
// another HID interface of the same USB device, and to the USB serial number read through the hub
// tree. Bodies: hid_device_tree_win.cpp; on macOS, where the dongles are found by report size and
// serial number, hid_device_tree_mac.cpp keeps them as stubs that return null.
#pragma once

#include "hid/hid.h"

#ifdef __cplusplus
extern "C" {
#endif

// Path and USB serial number of one interface found by
// hid_searchDeviceForReportSizeGetDevicePathAndSNForWin; the caller frees both strings and each
// node with free().
struct hid_path_serial_info {
    char* path;
    char* serialNumber;
    struct hid_path_serial_info* next;
};

HID_API_EXPORT hid_device* hid_openForReportSizeAndHubForWin(
    unsigned short vendor_id, unsigned short product_id, unsigned int input_length,
    unsigned int output_length, const char* disk_path, int hid_depth, int disk_depth);
HID_API_EXPORT hid_device* hid_openForReportSizeAndHidCompositeForWin(
    unsigned short vendor_id, unsigned short product_id, unsigned int input_length,
    unsigned int output_length, const char* device_path, int given_depth, int candidate_depth);
HID_API_EXPORT hid_device* hid_openForReportSizeAndDevicePathForWin(unsigned short vendor_id,
                                                                    unsigned short product_id,
                                                                    unsigned int input_length,
                                                                    unsigned int output_length,
                                                                    const char* path);
HID_API_EXPORT hid_device* hid_openForReportSizeGetDevicePathForWin(unsigned short vendor_id,
                                                                    unsigned short product_id,
                                                                    unsigned int input_length,
                                                                    unsigned int output_length,
                                                                    char** path);
HID_API_EXPORT hid_device* hid_openForReportSizeGetDevicePathAndSNForWin(
    unsigned short vendor_id, unsigned short product_id, unsigned int input_length,
    unsigned int output_length, int depth, char** path, char** serial_number);
HID_API_EXPORT struct hid_path_serial_info* hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(
    unsigned short vendor_id, unsigned short product_id, unsigned int input_length,
    unsigned int output_length, int depth);

#ifdef __cplusplus
}
#endif
