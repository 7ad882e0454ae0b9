// What both back ends share: the release of the enumeration list, string copies, and the
// searches over the list by ids with a serial number or product string, and by report sizes.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "hid/hid.h"
#include "hid/hid_backend.h"

namespace {

// Lets unique_ptr release a whole list through hid_free_enumeration, so each return path of a
// search frees every node and its strings. The deleter does not run for a null list.
struct EnumerationDeleter {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};
using Enumeration = std::unique_ptr<hid_device_info, EnumerationDeleter>;

// Both ids must be equal, with no wildcard. The Windows hid_enumerate lists every interface for
// ids 0 and 0, but this test then keeps only nodes whose own ids are 0.
bool sameIds(const hid_device_info& node, unsigned short vid, unsigned short pid) {
    return node.vendor_id == vid && node.product_id == pid;
}

// Lengths are compared exactly, in the unit the back end stores. On Windows that is the HID caps'
// byte length, which counts the report id byte, so a report with 64 data bytes is matched by 65. A
// node whose caps could not be read keeps lengths of 0.
bool sameReportSizes(const hid_device_info& node, unsigned short vid, unsigned short pid,
                     unsigned int inputLength, unsigned int outputLength) {
    return sameIds(node, vid, pid) && node.input_report_length == inputLength &&
           node.output_report_length == outputLength;
}

// A wanted string matches only a node string that exists and is equal.
bool sameText(const wchar_t* nodeText, const wchar_t* wanted) {
    return nodeText != nullptr && std::wcscmp(nodeText, wanted) == 0;
}

// The first node of a fresh enumeration that `accept` takes, opened by its path.
template <typename Accept>
hid_device* openFirst(unsigned short vid, unsigned short pid, Accept accept) {
    Enumeration list(hid_enumerate(vid, pid));
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        if (accept(*node)) {
            // The path belongs to the list, which is freed only after this call has returned. The
            // search ends here even if the open fails: the null goes to the caller and later
            // matches are not tried.
            return hid_open_path(node->path);
        }
    }
    return nullptr;
}

}  // namespace

// Requires a non-null text, unlike hid_duplicateWide. The copy comes from malloc because
// hid_free_enumeration releases it with free; null means out of memory.
char* hid_duplicateString(const char* text) {
    const size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
    }
    return copy;
}

// Null stays null, so a string the device did not supply remains absent in the node and sameText
// rejects it later.
wchar_t* hid_duplicateWide(const wchar_t* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // Counts bytes, terminator included: "abc" with a 2-byte wchar_t needs (3 + 1) * 2 = 8.
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(std::malloc(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, text, bytes);
    }
    return copy;
}

extern "C" void hid_free_enumeration(struct hid_device_info* devices) {
    while (devices != nullptr) {
        // Read before the node is freed, as the link lives inside it.
        hid_device_info* next = devices->next;
        std::free(devices->path);
        std::free(devices->serial_number);
        std::free(devices->manufacturer_string);
        std::free(devices->product_string);
        std::free(devices);
        devices = next;
    }
}

extern "C" hid_device* hid_open(unsigned short vid, unsigned short pid, const wchar_t* serial) {
    return openFirst(vid, pid, [&](const hid_device_info& node) {
        // A null serial accepts any node with these ids, so the first one listed is opened.
        return sameIds(node, vid, pid) &&
               (serial == nullptr || sameText(node.serial_number, serial));
    });
}

extern "C" hid_device* hid_openForProduct(unsigned short vid, unsigned short pid,
                                          const wchar_t* product) {
    // Held until return, so it covers both the enumeration and the open.
    HidSearchLock lock;
    return openFirst(vid, pid, [&](const hid_device_info& node) {
        return sameIds(node, vid, pid) &&
               (product == nullptr || sameText(node.product_string, product));
    });
}

extern "C" hid_device* hid_openForReportSize(unsigned short vid, unsigned short pid,
                                             unsigned int inputLength, unsigned int outputLength) {
    HidSearchLock lock;
    return openFirst(vid, pid, [&](const hid_device_info& node) {
        return sameReportSizes(node, vid, pid, inputLength, outputLength);
    });
}

// The caller owns the string stored in *serial and releases it with free. With no matching node
// *serial is left untouched, so it should be initialised before the call.
extern "C" hid_device* hid_openForReportSizeGetSN(unsigned short vid, unsigned short pid,
                                                  unsigned int inputLength,
                                                  unsigned int outputLength, wchar_t** serial) {
    HidSearchLock lock;
    return openFirst(vid, pid, [&](const hid_device_info& node) {
        if (!sameReportSizes(node, vid, pid, inputLength, outputLength)) {
            return false;
        }
        // Stored before the open, so the caller has it even when the open fails.
        if (serial != nullptr) {
            *serial = hid_duplicateWide(node.serial_number);
        }
        return true;
    });
}

extern "C" hid_device* hid_openForReportSizeAndSerialNumber(unsigned short vid, unsigned short pid,
                                                            unsigned int inputLength,
                                                            unsigned int outputLength,
                                                            const wchar_t* serial) {
    HidSearchLock lock;
    return openFirst(vid, pid, [&](const hid_device_info& node) {
        return sameReportSizes(node, vid, pid, inputLength, outputLength) &&
               (serial == nullptr || sameText(node.serial_number, serial));
    });
}

// Counts interfaces, not physical devices: one device with two matching interfaces adds 2. A
// failed enumeration gives 0, the same as no match.
extern "C" int hid_searchDeviceForReportSize(unsigned short vid, unsigned short pid,
                                             unsigned int inputLength, unsigned int outputLength) {
    HidSearchLock lock;
    Enumeration list(hid_enumerate(vid, pid));
    int count = 0;
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        if (sameReportSizes(*node, vid, pid, inputLength, outputLength)) {
            ++count;
        }
    }
    return count;
}
