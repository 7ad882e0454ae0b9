// Searches that tie a HID interface to other devices through the Windows device tree: to the
// USB device of a storage volume, to another HID interface of the same USB device, and to the
// USB serial number read through the hub tree.
#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>
#include <winioctl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "hid/hid_backend.h"
#include "hid/hid_device_tree.h"
#include "hid_win_internal.h"
#include "vornik/drive_letter.h"
#include "vornik/lookup_win.h"

namespace {

// Device instance ids are read into buffers of this many characters.
constexpr ULONG kInstanceIdChars = 200;
// Driver keys are read into buffers of this many bytes.
constexpr ULONG kDriverKeyBytes = 512;
// Serial numbers found through the hub tree are at most this long.
constexpr int kSerialBytes = 256;
// Controllers are tried by name from HCD0 to HCD9.
constexpr int kHostControllers = 10;

// Frees the whole list at once, so a path taken from a node must be used or copied before its
// Enumeration goes out of scope.
struct EnumerationDeleter {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};
using Enumeration = std::unique_ptr<hid_device_info, EnumerationDeleter>;

// Closes the handle it owns at the end of the scope. Both null and INVALID_HANDLE_VALUE count as
// no handle, because Windows calls differ in which one reports failure.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// Compares the ids as well as the report lengths, all exactly. An id of 0 is no wildcard here,
// although hid_enumerate treats it as one.
bool matchesReportSizes(const hid_device_info& node, unsigned short vid, unsigned short pid,
                        unsigned int inputLength, unsigned int outputLength) {
    return node.vendor_id == vid && node.product_id == pid &&
           node.input_report_length == inputLength && node.output_report_length == outputLength;
}

// Instance ids go through here on both sides of a comparison, so a plain strcmp ignores
// differences of case. The cast to unsigned char is needed because toupper is undefined for
// negative values.
void upperCase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
    }
}

// Climbs `steps` parents from `node`; false when a parent is missing.
bool climb(DWORD& node, int steps) {
    // Zero steps leave the node as it is. After a failure the node holds the last ancestor
    // reached, so callers must not use it as the result.
    for (int i = 0; i < steps; ++i) {
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, node, 0) != CR_SUCCESS) {
            return false;
        }
        node = parent;
    }
    return true;
}

// The upper-cased instance id of the node `steps` parents above `node`; false when missing.
bool ancestorInstanceId(DWORD node, int steps, char (&id)[kInstanceIdChars + 1]) {
    // The buffer has one character more than the length passed to the call, and it is cleared
    // first, so the id is terminated even at full length.
    std::memset(id, 0, sizeof id);
    if (!climb(node, steps) || CM_Get_Device_IDA(node, id, kInstanceIdChars, 0) != CR_SUCCESS) {
        return false;
    }
    upperCase(id);
    return true;
}

// The storage device number of an open volume or disk; false when it cannot be read.
bool storageDeviceNumber(HANDLE handle, DWORD& number) {
    STORAGE_DEVICE_NUMBER deviceNumber{};
    DWORD returned = 0;
    if (!DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &deviceNumber,
                         sizeof deviceNumber, &returned, nullptr)) {
        return false;
    }
    number = deviceNumber.DeviceNumber;
    return true;
}

// The device node of the present disk whose storage device number is `number`; 0 when none.
DWORD diskNodeOfDeviceNumber(DWORD number) {
    DWORD node = 0;
    // A volume and the disk it lies on report the same device number, which is the link from a
    // drive letter to the device tree: a volume on disk 2 is matched with the disk interface that
    // also answers 2. Returning false from the visitor ends the search at the first match.
    hid_forEachInterface(kDiskInterfaceClass, [&](const HidInterfaceDetail& detail) {
        // No access rights are requested, which is enough to query the device number and avoids
        // needing the privileges that reading a raw disk takes.
        Handle disk(CreateFileA(detail.path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
        DWORD diskNumber = 0;
        if (disk.valid() && storageDeviceNumber(disk.get(), diskNumber) && diskNumber == number) {
            node = detail.devInst;
            return false;
        }
        return true;
    });
    return node;
}

// Opens the first matching interface whose ancestor `hidDepth` levels up is `anchor`.
hid_device* openUnderAnchor(unsigned short vid, unsigned short pid, unsigned int inputLength,
                            unsigned int outputLength, const char* anchor, int hidDepth) {
    Enumeration list(hid_enumerate(vid, pid));
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        char id[kInstanceIdChars + 1];
        // The cheap comparison of ids and sizes comes first, so the tree is climbed only for
        // interfaces that could match. With a depth of 2, the interface's grandparent must be the
        // anchor.
        if (matchesReportSizes(*node, vid, pid, inputLength, outputLength) &&
            ancestorInstanceId(node->dev_inst, hidDepth, id) && std::strcmp(id, anchor) == 0) {
            // The first match decides: whatever opening it returns is the result, and later
            // matches are not tried.
            return hid_open_path(node->path);
        }
    }
    return nullptr;
}

// The USB serial number of the interface's ancestor up to `depth` levels up, read through the
// hub tree; null when not found.
char* serialThroughHubTree(const hid_device_info& node, int depth) {
    // Unlike climb, this stops at the topmost node it can reach and carries on from there, so too
    // large a depth is not an error. A depth of 0 uses the interface's own node.
    DWORD devnode = node.dev_inst;
    for (int i = 0; i < depth; ++i) {
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, devnode, 0) != CR_SUCCESS) {
            break;
        }
        devnode = parent;
    }
    char driverKey[kDriverKeyBytes + 1] = {};
    // The length is in bytes and leaves the last, zeroed byte of the buffer untouched, so the key
    // stays terminated.
    ULONG length = kDriverKeyBytes;
    if (CM_Get_DevNode_Registry_PropertyA(devnode, CM_DRP_DRIVER, nullptr, driverKey, &length, 0) !=
        CR_SUCCESS) {
        return nullptr;
    }
    upperCase(driverKey);
    char serial[kSerialBytes + 1] = {};
    for (int index = 0; index < kHostControllers; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "\\\\.\\HCD%d", index);
        Handle controller(
            CreateFileA(name, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        // A controller number that does not exist, or that cannot be opened, is skipped; the
        // search ends at the first controller that reports the device.
        if (controller.valid() &&
            EnumerateHostController(controller.get(), driverKey, serial, kSerialBytes,
                                    node.vendor_id, node.product_id) == 1) {
            serial[kSerialBytes] = '\0';
            // The buffer is local, so the caller gets a copy and has to free it.
            return hid_duplicateString(serial);
        }
    }
    return nullptr;
}

// The path and device node of one enumerated interface; invalid when its detail cannot be read
// or is larger than kLargestInterfaceDetail.
HidInterfaceDetail readInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData) {
    HidInterfaceDetail detail;
    DWORD required = 0;
    // This first call has no buffer and is expected to fail; it serves only to learn the size
    // needed, so its result is ignored and the size is checked instead.
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &required, nullptr);
    if (required == 0 || required > kLargestInterfaceDetail) {
        return detail;
    }
    // The bytes are used as a Windows structure below, hence the explicit alignment.
    alignas(8) unsigned char buffer[kLargestInterfaceDetail];
    auto* data = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer);
    // Must be the size of the fixed structure, not of the buffer, or Windows rejects the call.
    data->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    SP_DEVINFO_DATA deviceData{};
    deviceData.cbSize = sizeof deviceData;
    if (!SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, data, required, nullptr,
                                          &deviceData)) {
        return detail;
    }
    // Only the bytes after the structure's leading size field can belong to the path: with 104
    // bytes required and the path at offset 4, at most 100 are searched for the terminator.
    const size_t pathRoom = required - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    const size_t pathLength = strnlen(data->DevicePath, pathRoom);
    // A path of exactly the size of detail.path is refused too, as no room would be left for the
    // terminator. The copy below leaves the terminator out.
    if (pathLength >= sizeof detail.path) {
        return detail;
    }
    std::memcpy(detail.path, data->DevicePath, pathLength);
    detail.devInst = deviceData.DevInst;
    // Set last, so each early return above hands back a detail that is not marked valid.
    detail.valid = true;
    return detail;
}

}  // namespace

// Visits the interfaces of the class that are present now. The visitor returns true to go on and
// false to stop; an interface whose detail cannot be read is skipped without ending the walk. If
// the device set cannot be made, the visitor is not called at all.
void hid_forEachInterface(const GUID& interfaceClass,
                          const std::function<bool(const HidInterfaceDetail&)>& visit) {
    HDEVINFO set = SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        return;
    }
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    // Windows requires the structure's size to be filled in before the enumeration call accepts
    // it.
    interfaceData.cbSize = sizeof interfaceData;
    for (DWORD index = 0;
         SetupDiEnumDeviceInterfaces(set, nullptr, &interfaceClass, index, &interfaceData);
         ++index) {
        const HidInterfaceDetail detail = readInterfaceDetail(set, interfaceData);
        if (detail.valid && !visit(detail)) {
            break;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
}

// Goes from the drive letter to the volume, its device number, the disk node and the ancestor
// diskDepth levels above it, then opens the HID interface that has the same ancestor hidDepth
// levels up. The depths are separate because the two branches may differ in length: with 2 and 3,
// the disk's grandparent must be the interface's great-grandparent. A null diskPath stands for the
// current folder.
extern "C" hid_device* hid_openForReportSizeAndHubForWin(unsigned short vid, unsigned short pid,
                                                         unsigned int inputLength,
                                                         unsigned int outputLength,
                                                         const char* diskPath, int hidDepth,
                                                         int diskDepth) {
    char currentFolder[MAX_PATH] = {};
    if (diskPath == nullptr) {
        if (GetCurrentDirectoryA(MAX_PATH, currentFolder) == 0) {
            return nullptr;
        }
        diskPath = currentFolder;
    }
    // A relative or UNC path names no volume; the message shows its first character all the same.
    const char drive = vornik::driveLetterOf(diskPath);
    char volumePath[16];
    // Without a trailing backslash the name means the volume itself and not its root folder:
    // "C:\data" gives "\\?\C:".
    std::snprintf(volumePath, sizeof volumePath, "\\\\?\\%c:", diskPath[0]);
    Handle volume(drive != 0 ? CreateFileA(volumePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE);
    if (!volume.valid()) {
        // Without a drive letter no open was attempted, so the last error would be a leftover from
        // some earlier call; a fixed code is printed instead.
        std::printf("device failed : hpath = %s, %ld\n", volumePath,
                    static_cast<long>(drive != 0 ? GetLastError() : ERROR_INVALID_NAME));
        return nullptr;
    }
    DWORD number = 0;
    if (!storageDeviceNumber(volume.get(), number)) {
        return nullptr;
    }
    const DWORD disk = diskNodeOfDeviceNumber(number);
    char anchor[kInstanceIdChars + 1];
    if (disk == 0 || !ancestorInstanceId(disk, diskDepth, anchor)) {
        return nullptr;
    }
    return openUnderAnchor(vid, pid, inputLength, outputLength, anchor, hidDepth);
}

// Takes the known interface at devicePath, climbs givenDepth levels to the ancestor it shares with
// its siblings, and opens the matching interface that reaches the same ancestor in candidateDepth
// levels. The given interface is not excluded, so it can be the one opened if it matches as well.
extern "C" hid_device* hid_openForReportSizeAndHidCompositeForWin(
    unsigned short vid, unsigned short pid, unsigned int inputLength, unsigned int outputLength,
    const char* devicePath, int givenDepth, int candidateDepth) {
    if (devicePath == nullptr) {
        return nullptr;
    }
    // Zero for both ids lists every HID interface, since the known one may have other ids than the
    // one wanted.
    Enumeration all(hid_enumerate(0, 0));
    for (hid_device_info* node = all.get(); node != nullptr; node = node->next) {
        char anchor[kInstanceIdChars + 1];
        if (std::strcmp(node->path, devicePath) == 0 &&
            ancestorInstanceId(node->dev_inst, givenDepth, anchor)) {
            return openUnderAnchor(vid, pid, inputLength, outputLength, anchor, candidateDepth);
        }
    }
    return nullptr;
}

// The path is opened only if it belongs to an interface that is present now and has the wanted ids
// and report lengths. It is compared exactly, including case.
extern "C" hid_device* hid_openForReportSizeAndDevicePathForWin(unsigned short vid,
                                                                unsigned short pid,
                                                                unsigned int inputLength,
                                                                unsigned int outputLength,
                                                                const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    Enumeration list(hid_enumerate(vid, pid));
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        if (matchesReportSizes(*node, vid, pid, inputLength, outputLength) &&
            std::strcmp(node->path, path) == 0) {
            return hid_open_path(node->path);
        }
    }
    return nullptr;
}

extern "C" hid_device* hid_openForReportSizeGetDevicePathForWin(unsigned short vid,
                                                                unsigned short pid,
                                                                unsigned int inputLength,
                                                                unsigned int outputLength,
                                                                char** path) {
    // With no place for a serial number the hub tree is not read, so the depth of 0 has no effect.
    return hid_openForReportSizeGetDevicePathAndSNForWin(vid, pid, inputLength, outputLength, 0,
                                                         path, nullptr);
}

// Both outputs are optional and are cleared first, so they are null when nothing matches. Only the
// first matching interface is considered.
extern "C" hid_device* hid_openForReportSizeGetDevicePathAndSNForWin(
    unsigned short vid, unsigned short pid, unsigned int inputLength, unsigned int outputLength,
    int depth, char** path, char** serial) {
    if (path != nullptr) {
        *path = nullptr;
    }
    if (serial != nullptr) {
        *serial = nullptr;
    }
    Enumeration list(hid_enumerate(vid, pid));
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        if (!matchesReportSizes(*node, vid, pid, inputLength, outputLength)) {
            continue;
        }
        if (path != nullptr) {
            *path = hid_duplicateString(node->path);
        }
        if (serial != nullptr) {
            *serial = serialThroughHubTree(*node, depth);
        }
        // The strings are set before this open, so the caller may own them even when the returned
        // device is null.
        return hid_open_path(node->path);
    }
    return nullptr;
}

// Lists every matching interface in enumeration order without opening any. The caller owns the
// list; an entry's serial number is null when the hub tree does not yield one.
extern "C" struct hid_path_serial_info* hid_searchDeviceForReportSizeGetDevicePathAndSNForWin(
    unsigned short vid, unsigned short pid, unsigned int inputLength, unsigned int outputLength,
    int depth) {
    hid_path_serial_info* head = nullptr;
    // Points at the link to fill next: first head itself, then the next field of the newest entry.
    // Appending therefore needs no special case for an empty list.
    hid_path_serial_info** tail = &head;
    Enumeration list(hid_enumerate(vid, pid));
    for (hid_device_info* node = list.get(); node != nullptr; node = node->next) {
        if (!matchesReportSizes(*node, vid, pid, inputLength, outputLength)) {
            continue;
        }
        auto* entry =
            static_cast<hid_path_serial_info*>(std::calloc(1, sizeof(hid_path_serial_info)));
        // When memory runs out, the entries gathered so far are still returned. calloc has already
        // zeroed the next field of the last one, which ends the list.
        if (entry == nullptr) {
            break;
        }
        entry->path = hid_duplicateString(node->path);
        entry->serialNumber = serialThroughHubTree(*node, depth);
        *tail = entry;
        tail = &entry->next;
    }
    return head;
}
