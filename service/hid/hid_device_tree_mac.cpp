// The searches through the Windows device tree and USB hub tree have no macOS counterpart: the
// dongles are found by report size and serial number there. Each returns null.
#include "hid/hid_device_tree.h"

extern "C" {

hid_device* hid_openForReportSizeAndHubForWin(unsigned short, unsigned short, unsigned int,
                                              unsigned int, const char*, int, int) {
    return nullptr;
}

hid_device* hid_openForReportSizeAndHidCompositeForWin(unsigned short, unsigned short, unsigned int,
                                                       unsigned int, const char*, int, int) {
    return nullptr;
}

hid_device* hid_openForReportSizeAndDevicePathForWin(unsigned short, unsigned short, unsigned int,
                                                     unsigned int, const char*) {
    return nullptr;
}

hid_device* hid_openForReportSizeGetDevicePathForWin(unsigned short, unsigned short, unsigned int,
                                                     unsigned int, char**) {
    return nullptr;
}

hid_device* hid_openForReportSizeGetDevicePathAndSNForWin(unsigned short, unsigned short,
                                                          unsigned int, unsigned int, int, char**,
                                                          char**) {
    return nullptr;
}

struct hid_path_serial_info* hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(
    unsigned short, unsigned short, unsigned int, unsigned int, int) {
    return nullptr;
}

}  // extern "C"
