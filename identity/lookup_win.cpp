/*
 * Finds the disk behind a path's drive letter and fills in its serial number and, for a USB disk,
 * its vendor and product ids. GetPhysicalDriveInfo opens the volume, asks it for its bus type and
 * storage device number, and passes both to GetDrivesInfoByDeviceNumber. That function searches
 * the present disk interfaces for the one reporting the same number; its devnode then leads either
 * to the parent's instance id and the USB hub walk, or to the disk's own instance id. The caller's
 * DeviceInfo is filled step by step, so a failed call can leave it partly written.
 */
#include "vornik/lookup_win.h"

#include <windows.h>

#include <initguid.h>

#include <cfgmgr32.h>
#include <setupapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vornik/drive_letter.h"
#include "vornik/serial_cleanup.h"
#include "vornik/usb_hub_walk_win.h"
#include "win_handle.h"

namespace {

using vornik::RequestBuffer;
using vornik::ScopedDeviceInfoList;
using vornik::ScopedHandle;

constexpr DWORD kCurrentFolderSize = 512;
constexpr DWORD kMaxInterfaceDetailSize = 1024;
// Both instance id limits exclude the terminating NUL; the buffers add one byte for it.
constexpr int kMaxParentInstanceId = 200;
constexpr int kMaxDiskInstanceId = 256;
constexpr int kUsbSerialSize = 256;  // the part of serialNumber that the USB serial may fill

// Only ASCII letters change. The hub walk compares driver keys byte for byte, so both sides have
// to pass through the same conversion.
void upperCase(char* text) {
    lower_to_upper(text, static_cast<int>(std::strlen(text)));
}

// A handle that was opened with no access rights, sharing read and write, as the storage
// queries need.
HANDLE openForQueries(const char* name) {
    // The two storage IOCTLs sent through these handles are defined with FILE_ANY_ACCESS, so a
    // desired access of 0 is enough for them.
    return CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

// A volume and the disk it lies on report the same device number, which is how findDisk gets from
// one to the other. `number` is left alone on failure.
bool readDeviceNumber(HANDLE device, DWORD& number) {
    STORAGE_DEVICE_NUMBER deviceNumber{};
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &deviceNumber,
                         sizeof deviceNumber, &returned, nullptr)) {
        return false;
    }
    number = deviceNumber.DeviceNumber;
    return true;
}

// Reads the storage device descriptor of `volume`; sets `isUsb` from its bus type. Prints the
// cause of a failure.
bool readBusType(HANDLE volume, bool& isUsb) {
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    // The first query fetches only the header, whose Size tells how long the full descriptor is,
    // including the variable data behind its fixed part.
    STORAGE_DESCRIPTOR_HEADER header{};
    DWORD returned = 0;
    if (!DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &header,
                         sizeof header, &returned, nullptr)) {
        std::printf("DeviceIoControl failed : %d\n", static_cast<int>(GetLastError()));
        return false;
    }
    // Never smaller than the fixed part, so the bus type is always inside the buffer.
    const size_t size = std::max<size_t>(header.Size, sizeof(STORAGE_DEVICE_DESCRIPTOR));
    // Whole ULONGLONGs keep the descriptor laid over the buffer aligned. The count is rounded up:
    // 45 bytes need (45 + 7) / 8 = 6 units, or 48 bytes.
    std::unique_ptr<ULONGLONG[]> buffer(
        new (std::nothrow) ULONGLONG[(size + sizeof(ULONGLONG) - 1) / sizeof(ULONGLONG)]());
    if (!buffer) {
        return false;
    }
    auto* descriptor = reinterpret_cast<STORAGE_DEVICE_DESCRIPTOR*>(buffer.get());
    if (!DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, descriptor,
                         static_cast<DWORD>(size), &returned, nullptr)) {
        std::printf("DeviceIoControl2 failed : %d\n", static_cast<int>(GetLastError()));
        return false;
    }
    isUsb = descriptor->BusType == BusTypeUsb;
    return true;
}

// USB disk: ids from the parent's instance id ("USB\VID_05DD&PID_E003\..."), serial from the
// USB device itself.
int fillUsbDisk(DEVINST disk, DeviceInfo* info) {
    // The disk's own instance id normally starts with USBSTOR and names vendor and product as
    // text; the hexadecimal ids stand in the id of its parent, the USB device.
    char parentId[kMaxParentInstanceId + 1];
    if (!GetParentDeviceInstanceId(parentId, sizeof parentId, disk)) {
        return 0;
    }
    // The literal parts of the sscanf format match case-sensitively, so the id is brought to upper
    // case first.
    upperCase(parentId);
    // The serial after the ids is only provisional: it is cleared and read from the device.
    std::sscanf(parentId, "USB\\VID_%4s&PID_%4s\\%257s", info->vid, info->pid, info->serialNumber);
    info->deviceType = DEVICE_TYPE_USB_STORAGE;
    std::memset(info->serialNumber, 0, kUsbSerialSize);
    // The ids are hexadecimal text, while the device descriptors in the hub walk hold numbers:
    // "05DD" becomes 1501.
    const int vid = static_cast<int>(std::strtol(info->vid, nullptr, 16));
    const int pid = static_cast<int>(std::strtol(info->pid, nullptr, 16));
    if (!searchSerialNumberForUSB(disk, info->serialNumber, kUsbSerialSize, vid, pid)) {
        return 0;
    }
    // Inner blanks become underscores and trailing ones are cut before the length is stored: "ab
    // 12  " ends as "AB_12" with length 5.
    const int length = process_str(info->serialNumber,
                                   static_cast<int>(strnlen(info->serialNumber, kUsbSerialSize)));
    lower_to_upper(info->serialNumber, length);
    info->serialNumberLen = static_cast<uint32_t>(length);
    return 1;
}

// Other disk: the serial is the text after the second backslash of its instance id.
int fillOtherDisk(DEVINST disk, DeviceInfo* info) {
    char instanceId[kMaxDiskInstanceId + 1] = {};
    if (CM_Get_Device_IDA(disk, instanceId, sizeof instanceId, 0) != CR_SUCCESS) {
        return 0;
    }
    upperCase(instanceId);
    const char* serial = "";
    // For "SCSI\DISK&VEN_X\4&1A2B&0" this gives "4&1A2B&0". An id with fewer than two backslashes
    // gives an empty serial, and the function still returns 1.
    if (const char* first = std::strchr(instanceId, '\\')) {
        if (const char* second = std::strchr(first + 1, '\\')) {
            serial = second + 1;
        }
    }
    std::memset(info->serialNumber, 0, sizeof info->serialNumber);
    // The copy stops one byte short of the cleared array, so the text stays terminated even when
    // it is cut.
    std::memcpy(info->serialNumber, serial,
                std::min(std::strlen(serial), sizeof info->serialNumber - 1));
    info->serialNumberLen = static_cast<uint32_t>(std::strlen(info->serialNumber));
    info->deviceType = DEVICE_TYPE_OTHER_STORAGE;
    // Clears ids that an earlier USB lookup may have left in the same structure.
    std::memset(info->vid, 0, sizeof info->vid);
    std::memset(info->pid, 0, sizeof info->pid);
    return 1;
}

// The devnode of the disk interface whose storage device number is `deviceNumber`, if any.
bool findDisk(HDEVINFO disks, DWORD deviceNumber, DEVINST& found) {
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        interfaceData.cbSize = sizeof interfaceData;
        if (!SetupDiEnumDeviceInterfaces(disks, nullptr, &GUID_DEVINTERFACE_DISK, index,
                                         &interfaceData)) {
            return false;
        }
        DWORD needed = 0;
        // This call has no buffer and is expected to fail; only the size it reports in `needed`
        // counts. An interface whose detail would not fit is passed over, not treated as the end
        // of the search.
        SetupDiGetDeviceInterfaceDetailA(disks, &interfaceData, nullptr, 0, &needed, nullptr);
        if (needed == 0 || needed > kMaxInterfaceDetailSize) {
            continue;
        }
        RequestBuffer<kMaxInterfaceDetailSize> detailBuffer;
        auto* detail = detailBuffer.as<SP_DEVICE_INTERFACE_DETAIL_DATA_A>();
        // SetupAPI expects the size of the fixed structure here, not that of the buffer, and
        // rejects the call otherwise.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        SP_DEVINFO_DATA deviceData{};
        deviceData.cbSize = sizeof deviceData;
        if (!SetupDiGetDeviceInterfaceDetailA(disks, &interfaceData, detail, needed, nullptr,
                                              &deviceData)) {
            continue;
        }
        ScopedHandle disk(openForQueries(detail->DevicePath));
        DWORD number = 0;
        // A disk that cannot be opened or queried is skipped, and the loop goes on until the
        // enumeration itself ends.
        if (disk.valid() && readDeviceNumber(disk.get(), number) && number == deviceNumber) {
            found = deviceData.DevInst;
            return true;
        }
    }
}

}  // namespace

extern "C" int GetParentDeviceInstanceId(char* buf, int len, DEVINST devInst) {
    if (buf == nullptr || len <= 0) {
        return 0;
    }
    // Cleared before the lookup, so `buf` holds an empty string when there is no parent.
    std::memset(buf, 0, static_cast<size_t>(len));
    DEVINST parent = 0;
    return CM_Get_Parent(&parent, devInst, 0) == CR_SUCCESS &&
           CM_Get_Device_IDA(parent, buf, static_cast<ULONG>(len), 0) == CR_SUCCESS;
}

// Identifies the USB device by its driver key, the registry value that names its driver instance,
// because hub ports report the same key for the device connected to them. The whole hub walk is
// run once per level until one reports a match.
extern "C" int searchSerialNumberForUSB(DEVINST diskDevInst, char* out, int outLen, int vid,
                                        int pid) {
    // The parent first; a mass-storage function of a composite device matches through the
    // composite device, its grandparent.
    DEVINST node = diskDevInst;
    int found = 0;
    for (int level = 0; level < 2 && !found; ++level) {
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, node, 0) != CR_SUCCESS) {
            return 0;
        }
        node = parent;
        char driverKey[512] = {};
        ULONG size = sizeof driverKey;
        if (CM_Get_DevNode_Registry_PropertyA(node, CM_DRP_DRIVER, nullptr, driverKey, &size, 0) !=
            CR_SUCCESS) {
            return 0;
        }
        // Guarantees a terminator for strlen even if the property filled the whole buffer.
        driverKey[sizeof driverKey - 1] = '\0';
        upperCase(driverKey);
        found = SearchHostControllersForSerial(driverKey, out, outLen, vid, pid);
    }
    return found;
}

// Returns 1 on success and 0 on failure. `pDeviceInfo` must not be null, as both fill functions
// write through it.
extern "C" int GetDrivesInfoByDeviceNumber(uint32_t deviceNumber, int isUsb,
                                           DeviceInfo* pDeviceInfo) {
    ScopedDeviceInfoList disks(SetupDiGetClassDevsA(&GUID_DEVINTERFACE_DISK, nullptr, nullptr,
                                                    DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    DEVINST disk = 0;
    if (!disks.valid() || !findDisk(disks.get(), deviceNumber, disk)) {
        return 0;
    }
    return isUsb ? fillUsbDisk(disk, pDeviceInfo) : fillOtherDisk(disk, pDeviceInfo);
}

// Returns 0 on success and -1 on failure, the reverse sense of the helpers it calls. A null `path`
// stands for the current directory.
extern "C" int32_t GetPhysicalDriveInfo(const char* path, DeviceInfo* pDeviceInfo) {
    if (pDeviceInfo == nullptr) {
        return -1;
    }
    char currentFolder[kCurrentFolderSize] = {};
    if (path == nullptr) {
        const DWORD length = GetCurrentDirectoryA(sizeof currentFolder, currentFolder);
        // When the buffer is too small, the returned length is the size that would be needed, so a
        // value of 512 or more means no usable path was stored.
        if (length == 0 || length >= sizeof currentFolder) {
            return -1;
        }
        path = currentFolder;
    }
    // A relative or UNC path's first character is no drive: no volume is opened for it.
    const char drive = vornik::driveLetterOf(path);
    if (drive == 0) {
        std::printf("device failed : %d\n", static_cast<int>(ERROR_INVALID_NAME));
        return -1;
    }
    std::snprintf(pDeviceInfo->diskPath, sizeof pDeviceInfo->diskPath, "%c:", drive);
    pDeviceInfo->diskPathLen = static_cast<uint32_t>(std::strlen(pDeviceInfo->diskPath));

    char volumeName[8];
    // There is no trailing backslash: "\\?\C:" names the volume device, while "\\?\C:\" would name
    // its root directory.
    std::snprintf(volumeName, sizeof volumeName, "\\\\?\\%c:", drive);
    ScopedHandle volume(openForQueries(volumeName));
    if (!volume.valid()) {
        std::printf("device failed : %d\n", static_cast<int>(GetLastError()));
        return -1;
    }
    bool isUsb = false;
    DWORD deviceNumber = 0;
    if (!readBusType(volume.get(), isUsb) || !readDeviceNumber(volume.get(), deviceNumber)) {
        return -1;
    }
    return GetDrivesInfoByDeviceNumber(deviceNumber, isUsb ? 1 : 0, pDeviceInfo) ? 0 : -1;
}
