// Searches by interface number are offered by the library's interface but not implemented:
// the dongles are found by report sizes instead.
#include "hid/hid.h"

extern "C" hid_device* hid_openForInterfaceNumberGetSN(unsigned short, unsigned short, int,
                                                       wchar_t**) {
    return nullptr;
}

extern "C" hid_device* hid_openForInterfaceNumberAndSerialNumber(unsigned short, unsigned short,
                                                                 int, const wchar_t*) {
    return nullptr;
}
