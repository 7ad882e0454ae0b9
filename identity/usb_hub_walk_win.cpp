/*
 * Searches the USB hubs below the host controllers for the device with a given driver key, vendor
 * id and product id, and copies out its serial number string. SearchHostControllersForSerial opens
 * the controllers by name, EnumerateHostController gets the root hub's name, and GetPortData
 * examines the ports, descending through walkDownstreamHub and walkHub, which call it again. A
 * result of 1 passes straight up and ends the search, while 0 lets the next port or controller be
 * tried. The caller must supply the driver key in upper case, because it is compared with an
 * upper-cased one.
 */
#include "vornik/usb_hub_walk_win.h"

#include <windows.h>

#include <usbioctl.h>
#include <winioctl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "vornik/lookup_win.h"
#include "vornik/serial_cleanup.h"
#include "win_handle.h"

namespace {

using vornik::RequestBuffer;
using vornik::ScopedHandle;

// Controllers are tried as HCD0 to HCD9.
constexpr int kHostControllerCount = 10;

// Request buffer sizes: room for the connection's pipe list, for hub names of up to 256 WCHARs
// and for a descriptor of up to 2048 bytes.
constexpr DWORD kConnectionInformationSize = 420;
// 4 bytes of length field plus 256 WCHARs of 2 bytes.
constexpr DWORD kRootHubNameSize = 516;
// 4 bytes each for the port index and the length, plus 256 WCHARs.
constexpr DWORD kConnectionNameSize = 520;
// 12 bytes of request header (the port index and an 8-byte setup packet) plus the 2048 descriptor
// bytes.
constexpr DWORD kDescriptorRequestSize = 2060;

// A hub path: "\\.\" and up to 252 bytes of the hub's name.
constexpr char kDevicePrefix[] = "\\\\.\\";
constexpr size_t kDevicePrefixLength = sizeof kDevicePrefix - 1;
constexpr int kHubPathSize = 256;

constexpr int kSerialBufferSize = 256;
constexpr USHORT kLanguageTableLength = 4;  // length and type bytes and the first language
// A descriptor states its length in a single byte, so it cannot be longer than this.
constexpr USHORT kStringRequestLength = 255;
constexpr UCHAR kLanguageTableIndex = 0;

// The texts held this way come from WideStrToMultiStr, which allocates with calloc, so they must
// go back through free().
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using AnsiText = std::unique_ptr<char, FreeDeleter>;

// Copies `text` into `out` (`outLen` bytes): the buffer is cleared and the copy cut so that it
// stays terminated.
void copyTerminated(const char* text, char* out, int outLen) {
    if (outLen <= 0) {
        return;
    }
    std::memset(out, 0, static_cast<size_t>(outLen));
    // With `outLen` 4, "ABCDE" is stored as "ABC" and a NUL.
    std::memcpy(out, text, std::min(std::strlen(text), static_cast<size_t>(outLen - 1)));
}

// Units of a WCHAR name that lies `nameOffset` bytes into a reply of which `received` bytes
// arrived (never more than the buffer holds), up to its NUL.
size_t nameUnits(const WCHAR* name, size_t nameOffset, DWORD received) {
    // Also keeps the unsigned subtraction below from wrapping. With 14 bytes received and the name
    // at offset 4, at most 5 units are examined.
    if (received <= nameOffset) {
        return 0;
    }
    return wcsnlen(name, (received - nameOffset) / sizeof(WCHAR));
}

// "\\.\" followed by the ANSI form of a hub name into `path` (kHubPathSize bytes); false when
// the name is empty, cannot be converted or does not fit.
bool hubPathOf(const WCHAR* name, size_t units, char (&path)[kHubPathSize]) {
    // Zeroing the whole array supplies the terminator: the conversion is given an explicit length
    // and writes none itself.
    std::memset(path, 0, sizeof path);
    std::memcpy(path, kDevicePrefix, kDevicePrefixLength);
    if (units == 0) {
        return false;
    }
    // 256 - 4 - 1 = 251 bytes, which keeps the last byte zero. A longer name makes the conversion
    // return 0, so it is refused rather than cut to a different path.
    const int room = static_cast<int>(sizeof path - kDevicePrefixLength - 1);
    const int written =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, static_cast<int>(units),
                            path + kDevicePrefixLength, room, nullptr, nullptr);
    return written > 0;
}

// Opens the hub at `path`, reads its port count and walks its ports.
int walkHub(const char* path, int depth, const char* driverKeyName, char* out, int outLen, int vid,
            int pid) {
    ScopedHandle hub(
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!hub.valid()) {
        return 0;
    }
    USB_NODE_INFORMATION information{};
    DWORD returned = 0;
    if (!DeviceIoControl(hub.get(), IOCTL_USB_GET_NODE_INFORMATION, &information,
                         sizeof information, &information, sizeof information, &returned,
                         nullptr)) {
        return 0;
    }
    // The ports are walked while this hub's handle is open, since the per-port requests go to the
    // hub and not to the devices.
    return GetPortData(hub.get(), information.u.HubInformation.HubDescriptor.bNumberOfPorts, depth,
                       driverKeyName, out, outLen, vid, pid);
}

// Walks the hub connected to `port` of `hub`.
int walkDownstreamHub(HANDLE hub, int port, int depth, const char* driverKeyName, char* out,
                      int outLen, int vid, int pid) {
    RequestBuffer<kConnectionNameSize> request;
    auto* name = request.as<USB_NODE_CONNECTION_NAME>();
    // The port to be asked about travels in the same buffer that receives the reply, so it must be
    // set before the call.
    name->ConnectionIndex = static_cast<ULONG>(port);
    DWORD returned = 0;
    if (!DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_NAME, name, sizeof request.bytes, name,
                         sizeof request.bytes, &returned, nullptr)) {
        return 0;
    }
    char path[kHubPathSize];
    const size_t units = nameUnits(name->NodeName, offsetof(USB_NODE_CONNECTION_NAME, NodeName),
                                   std::min<DWORD>(returned, sizeof request.bytes));
    if (!hubPathOf(name->NodeName, units, path)) {
        return 0;
    }
    // The recursion follows the physical hub tree and ends where no port reports a further hub.
    return walkHub(path, depth + 1, driverKeyName, out, outLen, vid, pid);
}

// Requests string descriptor `index` in `language` into `request`; the descriptor's bytes that
// arrived are counted in `received`.
bool requestStringDescriptor(HANDLE hub, int port, int index, USHORT language, USHORT length,
                             RequestBuffer<kDescriptorRequestSize>& request, size_t& received) {
    // The caller reuses one buffer for several requests; clearing it keeps bytes of an earlier
    // reply from being taken for part of this one.
    request = {};
    auto* descriptorRequest = request.as<USB_DESCRIPTOR_REQUEST>();
    descriptorRequest->ConnectionIndex = static_cast<ULONG>(port);
    // In the USB setup packet, 0x80 marks a standard request to the device with data flowing to
    // the host.
    descriptorRequest->SetupPacket.bmRequest = 0x80;
    descriptorRequest->SetupPacket.bRequest = USB_REQUEST_GET_DESCRIPTOR;
    // The descriptor type goes in the high byte and the index in the low one: string descriptor 2
    // is 0x0302.
    descriptorRequest->SetupPacket.wValue =
        static_cast<USHORT>((USB_STRING_DESCRIPTOR_TYPE << 8) | (index & 0xFF));
    descriptorRequest->SetupPacket.wIndex = language;
    descriptorRequest->SetupPacket.wLength = length;
    DWORD returned = 0;
    if (!DeviceIoControl(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, descriptorRequest,
                         sizeof request.bytes, descriptorRequest, sizeof request.bytes, &returned,
                         nullptr)) {
        return false;
    }
    // The returned count includes the request header in front of the descriptor: 38 bytes returned
    // mean 26 descriptor bytes. A reply no longer than the header counts as 0.
    const DWORD bounded = std::min<DWORD>(returned, sizeof request.bytes);
    received =
        bounded > sizeof(USB_DESCRIPTOR_REQUEST) ? bounded - sizeof(USB_DESCRIPTOR_REQUEST) : 0;
    return true;
}

}  // namespace

// Converts `byteLen` bytes, not characters, to the ANSI code page. The caller owns the result and
// releases it with free(); null means there was nothing to convert or the conversion failed.
extern "C" char* WideStrToMultiStr(const wchar_t* text, int byteLen) {
    if (text == nullptr || byteLen <= 0) {
        return nullptr;
    }
    // An odd last byte is dropped: 7 bytes are 3 units.
    const int units = byteLen / static_cast<int>(sizeof(WCHAR));
    if (units == 0) {
        return nullptr;
    }
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, units, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) {
        return nullptr;
    }
    // The measured size has no room for a NUL because the input length was explicit; the extra
    // zeroed byte provides it.
    AnsiText copy(static_cast<char*>(std::calloc(static_cast<size_t>(size) + 1, 1)));
    if (!copy || WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, units, copy.get(), size,
                                     nullptr, nullptr) != size) {
        return nullptr;
    }
    return copy.release();
}

// Asks twice: a probe with only the fixed structure learns the full length, then a buffer of that
// length receives the key. The result is released with free(), and null covers an empty key as
// well as a failed request.
extern "C" char* GetDriverKeyName(HANDLE hub, int port) {
    USB_NODE_CONNECTION_DRIVERKEY_NAME probe{};
    probe.ConnectionIndex = static_cast<ULONG>(port);
    DWORD returned = 0;
    if (!DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, &probe, sizeof probe,
                         &probe, sizeof probe, &returned, nullptr)) {
        return nullptr;
    }
    const ULONG size = probe.ActualLength;
    // A reply no longer than the fixed structure has no room for a key beyond its single WCHAR.
    if (size <= sizeof probe) {
        return nullptr;
    }
    // Allocated in whole ULONGs so that the structure laid over it is aligned.
    std::unique_ptr<ULONG[]> buffer(new (std::nothrow)
                                        ULONG[(size + sizeof(ULONG) - 1) / sizeof(ULONG)]());
    if (!buffer) {
        return nullptr;
    }
    auto* reply = reinterpret_cast<USB_NODE_CONNECTION_DRIVERKEY_NAME*>(buffer.get());
    // The second request uses a fresh zeroed buffer, so the port has to be set again.
    reply->ConnectionIndex = static_cast<ULONG>(port);
    if (!DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, reply, size, reply,
                         size, &returned, nullptr)) {
        return nullptr;
    }
    const size_t units =
        nameUnits(reply->DriverKeyName, offsetof(USB_NODE_CONNECTION_DRIVERKEY_NAME, DriverKeyName),
                  std::min<DWORD>(returned, size));
    return WideStrToMultiStr(reply->DriverKeyName, static_cast<int>(units * sizeof(WCHAR)));
}

// Returns 1 once the string was read, even if it is empty, and 0 on failure. `languageId` is both
// input and output: 0 means the device's first language is looked up and stored there for later
// calls.
extern "C" int DisplayStringDescriptor(HANDLE hub, int port, uint16_t* languageId, int stringIndex,
                                       char* out, int outLen) {
    RequestBuffer<kDescriptorRequestSize> request;
    const unsigned char* data = request.bytes + sizeof(USB_DESCRIPTOR_REQUEST);
    size_t received = 0;
    if (*languageId == 0) {
        // String descriptor 0 lists the supported languages after its two leading bytes, low byte
        // first: 09 04 means language 0x0409.
        if (!requestStringDescriptor(hub, port, kLanguageTableIndex, 0, kLanguageTableLength,
                                     request, received)) {
            std::printf(" *** ERROR *** String Descriptor 0 not returned, ErrorCode = %d\n",
                        static_cast<int>(GetLastError()));
            return 0;
        }
        *languageId = static_cast<uint16_t>(data[2] | (data[3] << 8));
    }
    // A device that refuses the request in its own listed language gets a second one with language
    // 0; the function gives up only if both fail.
    if (!requestStringDescriptor(hub, port, stringIndex, *languageId, kStringRequestLength, request,
                                 received) &&
        !requestStringDescriptor(hub, port, stringIndex, 0, kStringRequestLength, request,
                                 received)) {
        return 0;
    }
    // The text is what both the descriptor's own length and the bytes that arrived cover, up to
    // its first NUL; it is copied out to be read as aligned WCHARs.
    const size_t length = std::min<size_t>(data[0], received);
    // The first two bytes are the length and the type: a 26-byte descriptor carries 24 / 2 = 12
    // characters.
    const size_t units = length > 2 ? (length - 2) / sizeof(WCHAR) : 0;
    // Holds 128 units, while a 255-byte descriptor yields at most 126, so the copy fits and a zero
    // follows it.
    WCHAR text[kStringRequestLength / sizeof(WCHAR) + 1] = {};
    std::memcpy(text, data + 2, units * sizeof(WCHAR));
    const size_t textUnits = wcsnlen(text, units);
    if (outLen <= 0) {
        return 0;
    }
    std::memset(out, 0, static_cast<size_t>(outLen));
    // An empty string has to be handled here, because WideStrToMultiStr answers a length of 0 with
    // null, which would look like a failure.
    if (textUnits == 0) {
        return 1;
    }
    AnsiText ansi(WideStrToMultiStr(text, static_cast<int>(textUnits * sizeof(WCHAR))));
    if (!ansi) {
        return 0;
    }
    copyTerminated(ansi.get(), out, outLen);
    return 1;
}

extern "C" int GetPortData(HANDLE hub, int numberOfPorts, int depth, const char* driverKeyName,
                           char* out, int outLen, int vid, int pid) {
    // USB numbers hub ports from 1, so the upper bound is included.
    for (int port = 1; port <= numberOfPorts; ++port) {
        uint16_t languageId = 0;  // each device has its own languages
        RequestBuffer<kConnectionInformationSize> request;
        auto* connection = request.as<USB_NODE_CONNECTION_INFORMATION>();
        connection->ConnectionIndex = static_cast<ULONG>(port);
        DWORD returned = 0;
        if (!DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION, connection,
                             sizeof request.bytes, connection, sizeof request.bytes, &returned,
                             nullptr) ||
            connection->ConnectionStatus != DeviceConnected) {
            continue;
        }
        // A hub is only descended into; its own ids and driver key are not compared.
        if (connection->DeviceIsHub) {
            if (walkDownstreamHub(hub, port, depth, driverKeyName, out, outLen, vid, pid) == 1) {
                return 1;
            }
            continue;
        }
        const USB_DEVICE_DESCRIPTOR descriptor = connection->DeviceDescriptor;
        // The ids are already at hand, so they rule out most ports before the driver key has to be
        // requested.
        if (descriptor.idVendor != vid || descriptor.idProduct != pid) {
            continue;
        }
        AnsiText key(GetDriverKeyName(hub, port));
        if (!key) {
            continue;
        }
        lower_to_upper(key.get(), static_cast<int>(std::strlen(key.get())));
        // Two devices of the same model share both ids; the driver key tells them apart.
        if (std::strcmp(key.get(), driverKeyName) != 0) {
            continue;
        }
        char serial[kSerialBufferSize] = {};
        // If the matching device does not deliver its string, the loop moves on to the remaining
        // ports and `out` stays untouched.
        if (DisplayStringDescriptor(hub, port, &languageId, descriptor.iSerialNumber, serial,
                                    sizeof serial)) {
            copyTerminated(serial, out, outLen);
            return 1;
        }
    }
    return 0;
}

extern "C" int EnumerateHostController(HANDLE hostController, const char* driverKeyName, char* out,
                                       int outLen, int vid, int pid) {
    // Only whether the controller answers matters here.
    USB_HCD_DRIVERKEY_NAME controllerKey{};
    DWORD returned = 0;
    if (!DeviceIoControl(hostController, IOCTL_GET_HCD_DRIVERKEY_NAME, &controllerKey,
                         sizeof controllerKey, &controllerKey, sizeof controllerKey, &returned,
                         nullptr)) {
        return 0;
    }
    RequestBuffer<kRootHubNameSize> request;
    auto* rootHubName = request.as<USB_ROOT_HUB_NAME>();
    // The root hub belongs to the controller itself, so unlike the per-port requests this one
    // takes no input.
    if (!DeviceIoControl(hostController, IOCTL_USB_GET_ROOT_HUB_NAME, nullptr, 0, rootHubName,
                         sizeof request.bytes, &returned, nullptr)) {
        return 0;
    }
    char path[kHubPathSize];
    const size_t units =
        nameUnits(rootHubName->RootHubName, offsetof(USB_ROOT_HUB_NAME, RootHubName),
                  std::min<DWORD>(returned, sizeof request.bytes));
    if (!hubPathOf(rootHubName->RootHubName, units, path)) {
        return 0;
    }
    return walkHub(path, 0, driverKeyName, out, outLen, vid, pid);
}

// Returns 1 with the serial in `out`, or 0 with `out` unchanged when no controller leads to a
// match.
extern "C" int SearchHostControllersForSerial(const char* driverKeyName, char* out, int outLen,
                                              int vid, int pid) {
    for (int index = 0; index < kHostControllerCount; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "\\\\.\\HCD%d", index);
        ScopedHandle controller(
            CreateFileA(name, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        // A number without a controller is skipped instead of ending the loop, so gaps in the
        // numbering do no harm.
        if (controller.valid() &&
            EnumerateHostController(controller.get(), driverKeyName, out, outLen, vid, pid) == 1) {
            return 1;
        }
    }
    return 0;
}
