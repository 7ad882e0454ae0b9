// Storage and USB hub requests as Windows answers them.
#include <windows.h>

#include <usbioctl.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

// Buffers for requests that the structures are laid over.
std::vector<ULONGLONG> requestBuffer(size_t bytes) {
    // Rounds up to whole 8-byte elements: 420 bytes give 53 elements, or 424 bytes. The element
    // type provides the alignment the structures need, and the vector starts out zeroed.
    return std::vector<ULONGLONG>((bytes + sizeof(ULONGLONG) - 1) / sizeof(ULONGLONG));
}

// Opens a device that must already exist. A failure gives INVALID_HANDLE_VALUE, not null, and the
// caller closes the handle.
HANDLE openDevice(const std::string& name) {
    return CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

// Builds a machine with plugged devices and finds their places in its device tree. A test calls
// plug() first, since the other helpers read what it stores.
class DeviceIoTest : public ::testing::Test {
  protected:
    void plug(km::Shape shape, km::PlugOptions options) {
        machine_.builder().add(shape, options);
        // Points at the machine that save() returns, while the list below is a copy taken anew on
        // each call.
        saved_ = &machine_.builder().save();
        plugged_ = machine_.builder().plugged();
    }

    const km::Machine& machine() const { return *saved_; }

    // The USB device that holds the disk of the last plugged device (its storage function's
    // device for composite devices).
    const km::Node& storageDevice() const {
        // Climbs from the disk towards the root and stops at the first USB device, so a hub or
        // composite parent further up is not reached. The disk must have a USB device above it;
        // the helper is not meant for the SATA shape.
        const km::Node* node = machine().parentOf(*machine().find(diskId()));
        while (node->kind != km::NodeKind::UsbDevice) {
            node = machine().parentOf(*node);
        }
        return *node;
    }

    // Takes the device plugged last, so at least one must have been plugged.
    const std::string& diskId() const { return plugged_.back().diskId; }

    // Opens the hub the device hangs on, which is its parent in the tree. Requests about a device
    // go to that hub together with the device's port number. The caller closes the handle.
    HANDLE openHubOf(const km::Node& device) const {
        return openDevice("\\\\.\\" + machine().parentOf(device)->hubName);
    }

    kestro::test::TemporaryMachine machine_;
    const km::Machine* saved_ = nullptr;
    std::vector<km::PlugResult> plugged_;
};

struct MissingDeviceCase {
    const char* name;
    const char* path;
};

void PrintTo(const MissingDeviceCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface because DeviceIoTest is already a test class;
// TestWithParam would bring in a second one.
class MissingDeviceTest : public DeviceIoTest,
                          public ::testing::WithParamInterface<MissingDeviceCase> {};

TEST_P(MissingDeviceTest, OpenFailsWithFileNotFound) {
    // A device is plugged in so that the machine has a drive and hubs, and the open can fail only
    // for the name it is given.
    plug(km::Shape::Kestro, {.drive = "E:"});
    // An error left by an earlier call must not pass for the expected one.
    SetLastError(0);
    EXPECT_EQ(openDevice(GetParam().path), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The only volume is on E:, so X: has no device behind it. The other two names have the form of a
// host controller and of a hub, but belong to none in this machine.
INSTANTIATE_TEST_SUITE_P(
    Names, MissingDeviceTest,
    ::testing::Values(MissingDeviceCase{"LetterWithoutVolume", "\\\\?\\X:"},
                      MissingDeviceCase{"HostControllerNotPresent", "\\\\.\\HCD9"},
                      MissingDeviceCase{"UnknownHub", "\\\\.\\USB#ROOT_HUB30#nothing"}),
    [](const auto& info) { return info.param.name; });

struct BusCase {
    const char* name;
    km::Shape shape;
    STORAGE_BUS_TYPE busType;
};

void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

class StorageQueryTest : public DeviceIoTest, public ::testing::WithParamInterface<BusCase> {};

// A header-sized query tells the descriptor's size; the second query reads the bus type.
TEST_P(StorageQueryTest, HeaderGivesTheSizeAndTheDescriptorTheBusType) {
    plug(GetParam().shape, {.drive = "E:"});
    // Opened with no access rights, which is enough for requests that only ask about the device.
    HANDLE volume = CreateFileA("\\\\?\\E:", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(volume, INVALID_HANDLE_VALUE);

    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    // The header holds only the version and the size. Its Size field is that of the whole
    // descriptor, so it tells how large the buffer of the second call must be.
    STORAGE_DESCRIPTOR_HEADER header{};
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &header,
                                sizeof header, &returned, nullptr));
    EXPECT_EQ(returned, sizeof header);
    // The descriptor's fields are read below, so the announced size must at least cover the
    // structure.
    ASSERT_GE(header.Size, sizeof(STORAGE_DEVICE_DESCRIPTOR));

    auto buffer = requestBuffer(header.Size);
    auto* descriptor = reinterpret_cast<STORAGE_DEVICE_DESCRIPTOR*>(buffer.data());
    ASSERT_TRUE(DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                descriptor, header.Size, &returned, nullptr));
    // The whole descriptor is returned this time, where the first call stopped after the header.
    EXPECT_EQ(returned, header.Size);
    EXPECT_EQ(descriptor->BusType, GetParam().busType);

    STORAGE_DEVICE_NUMBER number{};
    ASSERT_TRUE(DeviceIoControl(volume, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                sizeof number, &returned, nullptr));
    EXPECT_EQ(number.DeviceType, static_cast<DEVICE_TYPE>(FILE_DEVICE_DISK));
    // The number comes from the disk's node in the machine, so the handle for the drive letter
    // must lead to the very disk that was plugged.
    EXPECT_EQ(number.DeviceNumber, machine().find(diskId())->deviceNumber);

    // Less than the header is refused.
    EXPECT_FALSE(DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                 &header, 4, &returned, nullptr));
    // Four bytes cannot hold even the header, whereas exactly its size was accepted above.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(CloseHandle(volume));
}

// Both shapes run through the same requests, so only the bus type tells a USB stick from an
// internal disk.
INSTANTIATE_TEST_SUITE_P(Disks, StorageQueryTest,
                         ::testing::Values(BusCase{"Usb", km::Shape::Kestro, BusTypeUsb},
                                           BusCase{"Sata", km::Shape::SataDisk, BusTypeSata}),
                         [](const auto& info) { return info.param.name; });

// Name requests answer a buffer of the structure's size with the size the whole name needs, so
// callers ask twice.
TEST_F(DeviceIoTest, RootHubNameIsReadWithTheSizeFromAShortRequest) {
    plug(km::Shape::Kestro, {.drive = "E:"});
    HANDLE controller = openDevice("\\\\.\\HCD0");
    ASSERT_NE(controller, INVALID_HANDLE_VALUE);

    // Has room for the length and the first character only. The call still succeeds, and
    // ActualLength carries the size to ask with next.
    USB_ROOT_HUB_NAME probe{};
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(controller, IOCTL_USB_GET_ROOT_HUB_NAME, nullptr, 0, &probe,
                                sizeof probe, &returned, nullptr));
    // The plain dongle hangs on its own hub on the root hub.
    const km::Node* rootHub = machine().parentOf(*machine().parentOf(storageDevice()));
    // The length field, the characters and a closing NUL. With two-byte characters, a name of 10
    // would need 4 + 11 * 2 = 26 bytes.
    const size_t expected =
        offsetof(USB_ROOT_HUB_NAME, RootHubName) + (rootHub->hubName.size() + 1) * sizeof(WCHAR);
    EXPECT_EQ(probe.ActualLength, expected);

    auto buffer = requestBuffer(probe.ActualLength);
    auto* name = reinterpret_cast<USB_ROOT_HUB_NAME*>(buffer.data());
    // Asks again with exactly the announced size, which must be enough for the name and its NUL.
    ASSERT_TRUE(DeviceIoControl(controller, IOCTL_USB_GET_ROOT_HUB_NAME, nullptr, 0, name,
                                probe.ActualLength, &returned, nullptr));
    EXPECT_EQ(returned, probe.ActualLength);
    // The machine keeps the name in narrow characters, so it is widened one by one for the
    // comparison.
    EXPECT_EQ(std::wstring(name->RootHubName),
              std::wstring(rootHub->hubName.begin(), rootHub->hubName.end()));

    // Smaller than the structure: refused.
    EXPECT_FALSE(DeviceIoControl(controller, IOCTL_USB_GET_ROOT_HUB_NAME, nullptr, 0, name, 2,
                                 &returned, nullptr));
    // Two bytes are less than the structure, so there is no room even for the length and the call
    // fails instead of telling it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    CloseHandle(controller);
}

TEST_F(DeviceIoTest, ConnectionInformationDescribesEachPort) {
    plug(km::Shape::Kestro, {.drive = "E:", .serial = "KS1"});
    const km::Node& device = storageDevice();
    HANDLE hub = openHubOf(device);
    ASSERT_NE(hub, INVALID_HANDLE_VALUE);
    const int portCount = machine().parentOf(device)->portCount;

    auto buffer = requestBuffer(420);
    auto* info = reinterpret_cast<USB_NODE_CONNECTION_INFORMATION*>(buffer.data());
    // Ports count from 1, and the loop goes one beyond either end on purpose. On a hub with 4
    // ports it asks for 0 to 5, and 0 and 5 must fail.
    for (int port = 0; port <= portCount + 1; ++port) {
        // Clears the answer for the previous port, so that nothing of it can pass for this one.
        // The port number has to be set afterwards, since it lies in the same buffer.
        std::memset(buffer.data(), 0, 420);
        info->ConnectionIndex = static_cast<ULONG>(port);
        DWORD returned = 0;
        // One buffer serves as input and output: the port number goes in, and the description
        // comes back over it.
        const BOOL answered = DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION, info,
                                              420, info, 420, &returned, nullptr);
        if (port == 0 || port > portCount) {
            EXPECT_FALSE(answered) << port;
            continue;
        }
        ASSERT_TRUE(answered) << port;
        // Copied out first because the check takes its arguments by reference, which a packed
        // field does not allow.
        const USB_CONNECTION_STATUS status = info->ConnectionStatus;  // a packed field
        EXPECT_EQ(status, DeviceConnected);                           // the dongle's hub is full
        EXPECT_FALSE(info->DeviceIsHub);
        // The other ports hold further devices of the dongle, so the identifiers are checked only
        // at the port of the storage device.
        if (port == device.port) {
            EXPECT_EQ(info->DeviceDescriptor.idVendor, 0x05DD);
            EXPECT_EQ(info->DeviceDescriptor.idProduct, 0xE003);
            // A serial was given when plugging, so the device must name a string index for it; 0
            // would mean that it has none.
            EXPECT_NE(info->DeviceDescriptor.iSerialNumber, 0);
        }
    }
    CloseHandle(hub);
}

// One string request and its answer. The expected start may be shorter than the descriptor, so
// expectedBytes checks the returned length on its own.
struct StringCase {
    const char* name;
    km::PlugOptions options;
    UCHAR index;  // 0: the language table; else the device's serial index
    USHORT language;
    USHORT length;  // wLength
    bool answered;
    std::vector<UCHAR> expectedStart;  // first bytes of the descriptor
    size_t expectedBytes;              // bytes of the descriptor returned
};

void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class StringDescriptorTest : public DeviceIoTest,
                             public ::testing::WithParamInterface<StringCase> {};

// Sends one request for a string descriptor through the hub. The request structure lies at the
// start of the buffer, and the descriptor comes back right behind it.
TEST_P(StringDescriptorTest, AnswersAsTheDeviceDoes) {
    plug(km::Shape::Kestro, GetParam().options);
    const km::Node& device = storageDevice();
    HANDLE hub = openHubOf(device);
    ASSERT_NE(hub, INVALID_HANDLE_VALUE);

    auto buffer = requestBuffer(2060);
    auto* request = reinterpret_cast<USB_DESCRIPTOR_REQUEST*>(buffer.data());
    // The hub finds the device by its port; the setup packet below is meant for the device itself.
    request->ConnectionIndex = static_cast<ULONG>(device.port);
    // The top bit marks a transfer from the device to the host.
    request->SetupPacket.bmRequest = 0x80;
    request->SetupPacket.bRequest = USB_REQUEST_GET_DESCRIPTOR;
    // Any index other than 0 in the table is sent as 3, the index these rows expect the serial to
    // have.
    const UCHAR index = GetParam().index == 0 ? 0 : 3;
    // The descriptor type goes into the high byte and the string index into the low one: 0x0300
    // asks for the language table, 0x0303 for the serial.
    request->SetupPacket.wValue = static_cast<USHORT>((USB_STRING_DESCRIPTOR_TYPE << 8) | index);
    request->SetupPacket.wIndex = GetParam().language;
    request->SetupPacket.wLength = GetParam().length;
    DWORD returned = 0;
    const BOOL answered = DeviceIoControl(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION,
                                          request, 2060, request, 2060, &returned, nullptr);
    // Stops on a mismatch, so from here on the call and the table agree on whether there is an
    // answer.
    ASSERT_EQ(answered != FALSE, GetParam().answered);
    if (!answered) {
        // A device that stalls the request shows up as a general failure, not as a missing device
        // or a wrong parameter.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
        CloseHandle(hub);
        return;
    }
    // The count includes the request structure in front of the descriptor, so a caller has to
    // subtract it to get the descriptor's length.
    EXPECT_EQ(returned, sizeof(USB_DESCRIPTOR_REQUEST) + GetParam().expectedBytes);
    const auto* data =
        reinterpret_cast<const UCHAR*>(buffer.data()) + sizeof(USB_DESCRIPTOR_REQUEST);
    // Compares only as many bytes as the row lists. The serial rows stop at or before 'K' and
    // leave the rest of the text unchecked.
    const std::vector<UCHAR> start(data, data + GetParam().expectedStart.size());
    EXPECT_EQ(start, GetParam().expectedStart);
    CloseHandle(hub);
}

// A length byte, a type byte and three characters without a NUL: 2 + 3 * 2 = 8 with two-byte
// characters.
constexpr UCHAR kSerialLength = 2 + 3 * sizeof(WCHAR);  // "KS1"

// The language table holds the single language 0x0409, low byte first. Where the first language
// fails, the same serial is still answered for language 0, so a reader can fall back to that.
INSTANTIATE_TEST_SUITE_P(
    Requests, StringDescriptorTest,
    ::testing::Values(StringCase{"LanguageTable",
                                 {.drive = "E:", .serial = "KS1"},
                                 0,
                                 0,
                                 255,
                                 true,
                                 {4, USB_STRING_DESCRIPTOR_TYPE, 0x09, 0x04},
                                 4},
                      StringCase{"SerialInTheFirstLanguage",
                                 {.drive = "E:", .serial = "KS1"},
                                 3,
                                 0x0409,
                                 255,
                                 true,
                                 {kSerialLength, USB_STRING_DESCRIPTOR_TYPE, 'K'},
                                 kSerialLength},
                      // wLength cuts what the device sends; bLength still tells the whole length.
                      StringCase{"SerialCutByTheRequestedLength",
                                 {.drive = "E:", .serial = "KS1"},
                                 3,
                                 0x0409,
                                 4,
                                 true,
                                 {kSerialLength, USB_STRING_DESCRIPTOR_TYPE},
                                 4},
                      StringCase{"FirstLanguageFails",
                                 {.drive = "E:", .serial = "KS1", .firstLanguageFails = true},
                                 3,
                                 0x0409,
                                 255,
                                 false,
                                 {},
                                 0},
                      StringCase{"LanguageZeroAnswersWhenTheFirstFails",
                                 {.drive = "E:", .serial = "KS1", .firstLanguageFails = true},
                                 3,
                                 0,
                                 255,
                                 true,
                                 {kSerialLength, USB_STRING_DESCRIPTOR_TYPE, 'K'},
                                 kSerialLength},
                      // A device without strings stalls every string request.
                      StringCase{"NoStringsNoLanguageTable",
                                 {.drive = "E:", .withoutSerial = true},
                                 0,
                                 0,
                                 255,
                                 false,
                                 {},
                                 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(DeviceIoTest, DeviceWithoutSerialReportsNoSerialIndex) {
    plug(km::Shape::Kestro, {.drive = "E:", .withoutSerial = true});
    const km::Node& device = storageDevice();
    HANDLE hub = openHubOf(device);
    ASSERT_NE(hub, INVALID_HANDLE_VALUE);
    USB_NODE_CONNECTION_INFORMATION info{};
    info.ConnectionIndex = static_cast<ULONG>(device.port);
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION, &info, sizeof info,
                                &info, sizeof info, &returned, nullptr));
    // Index 0 means that the device has no serial string, so there is nothing to ask for.
    EXPECT_EQ(info.DeviceDescriptor.iSerialNumber, 0);
    CloseHandle(hub);
}

TEST_F(DeviceIoTest, UnpluggedDeviceFailsItsOpenHandle) {
    plug(km::Shape::Kestro, {.drive = "E:"});
    HANDLE volume = CreateFileA("\\\\?\\E:", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(volume, INVALID_HANDLE_VALUE);
    // The change is made on a second copy and saved, which leaves the open handle and machine() as
    // they were. The handle can notice it only by looking at the saved machine again.
    km::Machine changed = km::Machine::load(machine().root());
    ASSERT_TRUE(changed.removePlugged(plugged_.back().plugId));
    changed.save();

    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(volume, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                 sizeof number, &returned, nullptr));
    // The handle itself stays valid and still has to be closed; only the requests through it fail.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    CloseHandle(volume);
}

}  // namespace
