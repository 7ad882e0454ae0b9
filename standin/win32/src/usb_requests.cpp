/*
 * Answers USB control codes for host controllers and hubs from the machine's node tree. The two
 * entry points at the end pick a handler by code; handlers for a port read its number from the
 * input, find the child node on it and write a structure to the output. The name requests share
 * nameReply, which a NameLayout tells where the fields lie. Handlers set io.returned only when
 * they succeed, and report failure through the returned error code.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "device_requests.h"
#include "kestro_win32/errors.h"
#include "usbioctl.h"
#include "utf16.h"

namespace kestro::win32 {

namespace km = kestro::machine;

namespace {

// String descriptor indexes that devices of the machine report.
constexpr UCHAR kLanguageTableIndex = 0;
// deviceDescriptorOf announces this index and stringDescriptor serves it, so both must use the
// same value.
constexpr UCHAR kSerialNumberIndex = 3;

constexpr UCHAR kGetDescriptorRequestType = 0x80;  // device to host, standard, device

// The device or hub on `port` of `hub`, or null for an empty port.
const km::Node* deviceOnPort(const km::Machine& machine, const km::Node& hub, ULONG port) {
    // Children of other kinds are passed over even when their port number matches.
    for (const km::Node* child : machine.childrenOf(hub.id)) {
        if ((child->kind == km::NodeKind::UsbDevice || child->kind == km::NodeKind::Hub) &&
            child->port == static_cast<int>(port)) {
            return child;
        }
    }
    return nullptr;
}

// Reads the ULONG port number at the start of the input, which is where the connection requests
// and the descriptor request all carry it. Ports count from 1: with portCount 4, ports 1 to 4 are
// accepted while 0 and 5 give nothing, as does an input too short for a ULONG.
std::optional<ULONG> connectionIndexOf(const km::Node& hub, const IoBuffers& io) {
    ULONG port = 0;
    if (io.inSize < sizeof port) {
        return std::nullopt;
    }
    // Copied bytewise, so the caller's buffer need not be aligned for a ULONG.
    std::memcpy(&port, io.in, sizeof port);
    if (port == 0 || port > static_cast<ULONG>(hub.portCount)) {
        return std::nullopt;
    }
    return port;
}

// Where the fields of one of the name structures lie.
struct NameLayout {
    // The smallest output accepted; it already includes the first WCHAR of the name.
    size_t structSize;
    size_t lengthOffset;  // ActualLength
    size_t nameOffset;    // the WCHAR name
};

// Answers a name request as Windows does: a buffer smaller than the structure fails; otherwise
// ActualLength tells the bytes the whole answer needs (name and its NUL included) and as much
// of the name as fits is copied, so a short buffer learns the size it must pass next.
DWORD nameReply(IoBuffers& io, const NameLayout& layout, std::optional<ULONG> connectionIndex,
                const std::string& name) {
    if (io.outSize < layout.structSize) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::wstring units = toUtf16Units(name);
    units += L'\0';
    // A name of 4 characters at offset 8 has 5 units with its NUL, so with 2-byte units 8 + 10 =
    // 18 bytes are needed. A buffer of 12 takes (12 - 8) / 2 = 2 units: io.returned is 12,
    // ActualLength still 18, and the cut name has no NUL.
    const auto needed = static_cast<ULONG>(layout.nameOffset + units.size() * sizeof(WCHAR));
    // The subtraction cannot wrap, because outSize is at least structSize, which lies beyond
    // nameOffset.
    const size_t fitting = std::min(units.size(), (io.outSize - layout.nameOffset) / sizeof(WCHAR));
    auto* out = static_cast<unsigned char*>(io.out);
    // Only the connection structures start with the port number; in the others these bytes belong
    // to ActualLength, so their callers pass nullopt.
    if (connectionIndex) {
        std::memcpy(out, &*connectionIndex, sizeof(ULONG));
    }
    std::memcpy(out + layout.lengthOffset, &needed, sizeof needed);
    std::memcpy(out + layout.nameOffset, units.data(), fitting * sizeof(WCHAR));
    io.returned = static_cast<DWORD>(layout.nameOffset + fitting * sizeof(WCHAR));
    return ERROR_SUCCESS;
}

// Taking sizes and offsets from the structures themselves keeps nameReply right whatever their
// packing. This layout and the next have no connection index; the two after them do.
constexpr NameLayout kHcdDriverKeyLayout{sizeof(USB_HCD_DRIVERKEY_NAME),
                                         offsetof(USB_HCD_DRIVERKEY_NAME, ActualLength),
                                         offsetof(USB_HCD_DRIVERKEY_NAME, DriverKeyName)};
constexpr NameLayout kRootHubNameLayout{sizeof(USB_ROOT_HUB_NAME),
                                        offsetof(USB_ROOT_HUB_NAME, ActualLength),
                                        offsetof(USB_ROOT_HUB_NAME, RootHubName)};
constexpr NameLayout kConnectionNameLayout{sizeof(USB_NODE_CONNECTION_NAME),
                                           offsetof(USB_NODE_CONNECTION_NAME, ActualLength),
                                           offsetof(USB_NODE_CONNECTION_NAME, NodeName)};
constexpr NameLayout kConnectionDriverKeyLayout{
    sizeof(USB_NODE_CONNECTION_DRIVERKEY_NAME),
    offsetof(USB_NODE_CONNECTION_DRIVERKEY_NAME, ActualLength),
    offsetof(USB_NODE_CONNECTION_DRIVERKEY_NAME, DriverKeyName)};

USB_DEVICE_DESCRIPTOR deviceDescriptorOf(const km::Node& device) {
    USB_DEVICE_DESCRIPTOR descriptor{};
    descriptor.bLength = sizeof descriptor;
    descriptor.bDescriptorType = USB_DEVICE_DESCRIPTOR_TYPE;
    // USB 2.0 in binary-coded decimal.
    descriptor.bcdUSB = 0x0200;
    // 0x09 is the USB hub class; 0x00 leaves the class to the device's interfaces.
    descriptor.bDeviceClass = device.kind == km::NodeKind::Hub ? 0x09 : 0x00;
    descriptor.bMaxPacketSize0 = 64;
    descriptor.idVendor = device.vendorId;
    descriptor.idProduct = device.productId;
    descriptor.bcdDevice = device.releaseNumber;
    // Index 0 means no serial string, in step with stringDescriptor, which refuses such a device's
    // string requests.
    descriptor.iSerialNumber = device.serial ? kSerialNumberIndex : 0;
    descriptor.bNumConfigurations = 1;
    return descriptor;
}

// Describes the hub itself and reads no input. A caller takes bNumberOfPorts from here to know
// which ports it may ask about.
DWORD nodeInformation(const km::Node& hub, IoBuffers& io) {
    if (io.outSize < sizeof(USB_NODE_INFORMATION)) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    USB_NODE_INFORMATION information{};
    information.NodeType = UsbHub;
    USB_HUB_DESCRIPTOR& descriptor = information.u.HubInformation.HubDescriptor;
    descriptor.bDescriptorLength = 9;
    descriptor.bDescriptorType = USB_HUB_DESCRIPTOR_TYPE;
    descriptor.bNumberOfPorts = static_cast<UCHAR>(hub.portCount);
    std::memcpy(io.out, &information, sizeof information);
    io.returned = sizeof information;
    return ERROR_SUCCESS;
}

// An empty port is a successful answer with NoDeviceConnected and a zeroed device descriptor, so a
// caller can walk the ports without treating gaps as errors. Only a port outside the hub's range
// or a short buffer fails.
DWORD connectionInformation(const km::Machine& machine, const km::Node& hub, IoBuffers& io) {
    const auto port = connectionIndexOf(hub, io);
    if (!port) {
        return ERROR_INVALID_PARAMETER;
    }
    if (io.outSize < sizeof(USB_NODE_CONNECTION_INFORMATION)) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    USB_NODE_CONNECTION_INFORMATION information{};
    information.ConnectionIndex = *port;
    information.ConnectionStatus = NoDeviceConnected;
    if (const km::Node* device = deviceOnPort(machine, hub, *port)) {
        information.ConnectionStatus = DeviceConnected;
        information.DeviceDescriptor = deviceDescriptorOf(*device);
        information.CurrentConfigurationValue = 1;
        information.DeviceIsHub = device->kind == km::NodeKind::Hub;
        // Derived from the port, so port 1 gives address 2 and port 4 gives 5; it is never 0 for a
        // connected device.
        information.DeviceAddress = static_cast<USHORT>(*port + 1);
    }
    std::memcpy(io.out, &information, sizeof information);
    io.returned = sizeof information;
    return ERROR_SUCCESS;
}

DWORD connectionName(const km::Machine& machine, const km::Node& hub, IoBuffers& io) {
    const auto port = connectionIndexOf(hub, io);
    if (!port) {
        return ERROR_INVALID_PARAMETER;
    }
    // Only a hub has a name to open it by; other devices answer an empty name.
    const km::Node* device = deviceOnPort(machine, hub, *port);
    // The null test comes first, so hubName is read only from an existing hub node. An empty port
    // gets the same empty name as a device that is not a hub.
    const bool isHub = device != nullptr && device->kind == km::NodeKind::Hub;
    return nameReply(io, kConnectionNameLayout, port, isHub ? device->hubName : std::string());
}

DWORD connectionDriverKey(const km::Machine& machine, const km::Node& hub, IoBuffers& io) {
    const auto port = connectionIndexOf(hub, io);
    if (!port) {
        return ERROR_INVALID_PARAMETER;
    }
    const km::Node* device = deviceOnPort(machine, hub, *port);
    // Unlike connectionName, an empty port is an error here, as there is no node to take a driver
    // key from.
    if (device == nullptr) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    return nameReply(io, kConnectionDriverKeyLayout, port, device->driverKey);
}

// The string descriptor `index` of `device` in `language`, or none when the device stalls. The
// serial is the only string of the machine's devices: a device without it has no string
// descriptors at all and stalls every string request, the language table included.
std::optional<std::vector<UCHAR>> stringDescriptor(const km::Node& device, UCHAR index,
                                                   USHORT language) {
    if (!device.serial) {
        return std::nullopt;
    }
    // The first byte is a placeholder for the length, filled in once the contents are known.
    std::vector<UCHAR> bytes{0, USB_STRING_DESCRIPTOR_TYPE};
    if (index == kLanguageTableIndex) {
        for (uint16_t id : device.languages) {
            // Language identifiers go out low byte first: 0x0409 becomes 09 04.
            bytes.push_back(static_cast<UCHAR>(id & 0xFF));
            bytes.push_back(static_cast<UCHAR>(id >> 8));
        }
    } else if (index == kSerialNumberIndex) {
        // Such a device stalls for the first language in its table but gives its serial for other
        // values, so a caller has to go on to the next language after a failure.
        if (device.firstLanguageFails && !device.languages.empty() &&
            language == device.languages.front()) {
            return std::nullopt;
        }
        std::wstring units = toUtf16Units(*device.serial);
        // Cuts the serial to what the one-byte length can express: (255 - 2) / 2 = 126 units,
        // giving a descriptor of at most 254 bytes.
        units.resize(std::min(units.size(), (MAXIMUM_USB_STRING_LENGTH - 2) / sizeof(WCHAR)));
        const auto* text = reinterpret_cast<const UCHAR*>(units.data());
        bytes.insert(bytes.end(), text, text + units.size() * sizeof(WCHAR));
    } else {
        return std::nullopt;
    }
    bytes[0] = static_cast<UCHAR>(bytes.size());
    return bytes;
}

// The answer is the request itself followed by the descriptor bytes, so the output must hold at
// least a whole request even if no descriptor byte fits after it.
DWORD descriptorFromConnection(const km::Machine& machine, const km::Node& hub, IoBuffers& io) {
    USB_DESCRIPTOR_REQUEST request{};
    if (io.inSize < sizeof request) {
        return ERROR_INVALID_PARAMETER;
    }
    if (io.outSize < sizeof request) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    // Works on a copy, so the request stays intact when the caller passes the same memory for
    // input and output.
    std::memcpy(&request, io.in, sizeof request);
    const auto port = connectionIndexOf(hub, io);
    const km::Node* device = port ? deviceOnPort(machine, hub, *port) : nullptr;
    // A port out of range and an empty port end in the same error here.
    if (device == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The high byte of wValue is the descriptor type and the low byte its index, so 0x0303 asks
    // for string 3; wIndex carries the language.
    const auto& setup = request.SetupPacket;
    if (setup.bmRequest != kGetDescriptorRequestType ||
        setup.bRequest != USB_REQUEST_GET_DESCRIPTOR ||
        (setup.wValue >> 8) != USB_STRING_DESCRIPTOR_TYPE) {
        return ERROR_GEN_FAILURE;  // the device stalls requests it does not serve
    }
    const auto descriptor =
        stringDescriptor(*device, static_cast<UCHAR>(setup.wValue & 0xFF), setup.wIndex);
    if (!descriptor) {
        return ERROR_GEN_FAILURE;
    }
    // The device sends at most wLength bytes; the caller's buffer may cut further.
    const size_t length = std::min({descriptor->size(), static_cast<size_t>(setup.wLength),
                                    static_cast<size_t>(io.outSize - sizeof request)});
    // With a descriptor of 20 bytes, wLength 255 and room for 12 bytes after the request, length
    // is 12. The descriptor's own first byte still says 20, which shows the caller that the answer
    // was cut.
    auto* out = static_cast<unsigned char*>(io.out);
    std::memcpy(out, &request, sizeof request);
    std::memcpy(out + sizeof request, descriptor->data(), length);
    io.returned = static_cast<DWORD>(sizeof request + length);
    return ERROR_SUCCESS;
}

}  // namespace

// Both names concern the controller as a whole, so no port is read and nameReply gets no
// connection index.
DWORD hostControllerRequest(const km::Machine& machine, const km::Node& controller, DWORD code,
                            IoBuffers& io) {
    switch (code) {
        case IOCTL_GET_HCD_DRIVERKEY_NAME:
            return nameReply(io, kHcdDriverKeyLayout, std::nullopt, controller.driverKey);
        case IOCTL_USB_GET_ROOT_HUB_NAME:
            // The first child that is a hub counts as the root hub; a controller without one
            // fails.
            for (const km::Node* child : machine.childrenOf(controller.id)) {
                if (child->kind == km::NodeKind::Hub) {
                    return nameReply(io, kRootHubNameLayout, std::nullopt, child->hubName);
                }
            }
            return ERROR_GEN_FAILURE;
        default:
            return ERROR_INVALID_FUNCTION;
    }
}

// All codes but the first need a port number in the input. An unknown code leaves the buffers
// untouched.
DWORD hubRequest(const km::Machine& machine, const km::Node& hub, DWORD code, IoBuffers& io) {
    switch (code) {
        case IOCTL_USB_GET_NODE_INFORMATION:
            return nodeInformation(hub, io);
        case IOCTL_USB_GET_NODE_CONNECTION_INFORMATION:
            return connectionInformation(machine, hub, io);
        case IOCTL_USB_GET_NODE_CONNECTION_NAME:
            return connectionName(machine, hub, io);
        case IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME:
            return connectionDriverKey(machine, hub, io);
        case IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION:
            return descriptorFromConnection(machine, hub, io);
        default:
            return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace kestro::win32
