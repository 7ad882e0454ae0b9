// The HID class driver library as the simulated machine's HID interfaces answer it. The values
// come from the interface's node: ids, release, usages, report lengths and strings.
#include <windows.h>

#include <hidsdi.h>

#include <cstring>
#include <memory>
#include <string>

#include "hid_interface.h"
#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"
#include "utf16.h"

using namespace kestro;
using namespace kestro::win32;

// Holds the capabilities copied from the node when HidD_GetPreparsedData ran. HidP_GetCaps answers
// from this copy alone, so it needs neither the handle nor the machine.
struct _HIDP_PREPARSED_DATA {
    static constexpr uint32_t kMagic = 0x48494450;  // "HIDP"
    // Set in each new block; HidP_GetCaps and HidD_FreePreparsedData refuse a block whose value
    // differs.
    uint32_t magic = kMagic;
    HIDP_CAPS caps{};
};

namespace {

// The node behind a HID interface handle, while the interface is still on the machine.
std::optional<machine::Node> nodeOf(HANDLE handle) {
    // The cast gives null both for an unknown handle and for an object of another kind, so both
    // end in the same error.
    auto hid = std::dynamic_pointer_cast<HidInterfaceObject>(lookupObject(handle));
    if (!hid) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    // Kept in a local until the node behind the pointer has been copied into the return value.
    const auto machine = machine::currentMachine();
    const machine::Node* node = machine->find(hid->nodeId());
    if (node == nullptr) {
        // The handle itself is still good here, but its node has left the machine, so the caller
        // gets a different error than for a bad handle.
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return std::nullopt;
    }
    return *node;
}

// Copies `text` as a NUL-terminated wide string into the caller's buffer of `bytes` bytes.
BOOLEAN copyString(const std::string& text, PVOID buffer, ULONG bytes) {
    if (text.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);  // the device has no such string
        return FALSE;
    }
    const std::wstring wide = toUtf16Units(text);
    // The length is in bytes and must cover the terminator: with a 2-byte wchar_t, three units
    // need (3 + 1) * 2 = 8 bytes, so a buffer of 7 is refused. Text is not cut to fit; on failure
    // nothing is written.
    if (buffer == nullptr || (wide.size() + 1) * sizeof(wchar_t) > bytes) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return TRUE;
}

}  // namespace

extern "C" BOOLEAN HidD_GetAttributes(HANDLE HidDeviceObject, PHIDD_ATTRIBUTES Attributes) {
    const auto node = nodeOf(HidDeviceObject);
    if (!node || Attributes == nullptr) {
        return FALSE;
    }
    Attributes->Size = sizeof(HIDD_ATTRIBUTES);
    Attributes->VendorID = node->vendorId;
    Attributes->ProductID = node->productId;
    Attributes->VersionNumber = node->releaseNumber;
    return TRUE;
}

extern "C" BOOLEAN HidD_GetSerialNumberString(HANDLE HidDeviceObject, PVOID Buffer,
                                              ULONG BufferLength) {
    const auto node = nodeOf(HidDeviceObject);
    // The node is tested first, so its fields are read only after a successful lookup, and
    // otherwise the error set by nodeOf stands.
    return node && copyString(node->serial.value_or(""), Buffer, BufferLength);
}

extern "C" BOOLEAN HidD_GetManufacturerString(HANDLE HidDeviceObject, PVOID Buffer,
                                              ULONG BufferLength) {
    const auto node = nodeOf(HidDeviceObject);
    return node && copyString(node->manufacturer, Buffer, BufferLength);
}

extern "C" BOOLEAN HidD_GetProductString(HANDLE HidDeviceObject, PVOID Buffer, ULONG BufferLength) {
    const auto node = nodeOf(HidDeviceObject);
    return node && copyString(node->product, Buffer, BufferLength);
}

// The dongles carry no indexed strings and no feature reports.
extern "C" BOOLEAN HidD_GetIndexedString(HANDLE HidDeviceObject, ULONG, PVOID, ULONG) {
    // The lookup matters only for the error: a bad handle or a removed device keeps the one from
    // nodeOf, and a present device gets ERROR_INVALID_PARAMETER.
    if (nodeOf(HidDeviceObject)) {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return FALSE;
}

extern "C" BOOLEAN HidD_SetFeature(HANDLE HidDeviceObject, PVOID, ULONG) {
    // A present device reports the function as unsupported, while a failed lookup keeps its own
    // error.
    if (nodeOf(HidDeviceObject)) {
        SetLastError(ERROR_INVALID_FUNCTION);
    }
    return FALSE;
}

extern "C" BOOLEAN HidD_GetFeature(HANDLE HidDeviceObject, PVOID, ULONG) {
    if (nodeOf(HidDeviceObject)) {
        SetLastError(ERROR_INVALID_FUNCTION);
    }
    return FALSE;
}

extern "C" BOOLEAN HidD_SetNumInputBuffers(HANDLE HidDeviceObject, ULONG NumberBuffers) {
    // Uses the interface object and not its node, because the buffer count belongs to the report
    // ring of this open interface. The call therefore does not depend on the node still being
    // there.
    auto hid = std::dynamic_pointer_cast<HidInterfaceObject>(lookupObject(HidDeviceObject));
    if (!hid) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The ring decides which counts it accepts; this call only turns a refusal into an error code.
    if (!hid->setInputBuffers(NumberBuffers)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOLEAN HidD_GetPreparsedData(HANDLE HidDeviceObject,
                                         PHIDP_PREPARSED_DATA* PreparsedData) {
    const auto node = nodeOf(HidDeviceObject);
    if (!node || PreparsedData == nullptr) {
        return FALSE;
    }
    // Each call allocates a new block that then belongs to the caller, who gives it back through
    // HidD_FreePreparsedData.
    auto* data = new _HIDP_PREPARSED_DATA;
    data->caps.Usage = node->usage;
    data->caps.UsagePage = node->usagePage;
    // Clients size their buffers from these two lengths: HidInterfaceObject::read refuses a buffer
    // shorter than the input length, and write takes only exactly the output length.
    data->caps.InputReportByteLength = static_cast<USHORT>(node->inputReportLength);
    data->caps.OutputReportByteLength = static_cast<USHORT>(node->outputReportLength);
    data->caps.NumberLinkCollectionNodes = 1;
    *PreparsedData = data;
    return TRUE;
}

extern "C" BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA PreparsedData) {
    if (PreparsedData == nullptr || PreparsedData->magic != _HIDP_PREPARSED_DATA::kMagic) {
        return FALSE;
    }
    PreparsedData->magic = 0;
    delete PreparsedData;
    return TRUE;
}

extern "C" NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA PreparsedData, PHIDP_CAPS Capabilities) {
    if (PreparsedData == nullptr || Capabilities == nullptr ||
        PreparsedData->magic != _HIDP_PREPARSED_DATA::kMagic) {
        // HidP_GetCaps reports through its return status and leaves the thread's last error alone.
        return HIDP_STATUS_INVALID_PREPARSED_DATA;
    }
    *Capabilities = PreparsedData->caps;
    return HIDP_STATUS_SUCCESS;
}
