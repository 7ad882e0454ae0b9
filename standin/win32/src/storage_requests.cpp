#include <algorithm>
#include <cstring>

#include "device_requests.h"
#include "kestro_win32/errors.h"
#include "winioctl.h"

namespace kestro::win32 {

namespace {

// The descriptor of a disk carries no identity strings here, so it is the fixed part alone.
DWORD queryProperty(const machine::Node& disk, IoBuffers& io) {
    STORAGE_PROPERTY_QUERY query{};
    if (io.inSize < sizeof query) {
        return ERROR_INVALID_PARAMETER;
    }
    std::memcpy(&query, io.in, sizeof query);
    if (query.PropertyId != StorageDeviceProperty || query.QueryType != PropertyStandardQuery) {
        return ERROR_NOT_SUPPORTED;
    }
    if (io.outSize < sizeof(STORAGE_DESCRIPTOR_HEADER)) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    STORAGE_DEVICE_DESCRIPTOR descriptor{};
    descriptor.Version = sizeof descriptor;
    descriptor.Size = sizeof descriptor;
    descriptor.RemovableMedia = disk.busType == BusTypeUsb;
    descriptor.BusType = static_cast<STORAGE_BUS_TYPE>(disk.busType);
    // A smaller buffer receives the start of the descriptor; the header tells the full size.
    io.returned = std::min<DWORD>(io.outSize, sizeof descriptor);
    std::memcpy(io.out, &descriptor, io.returned);
    return ERROR_SUCCESS;
}

DWORD deviceNumber(const machine::Node& disk, bool isVolume, IoBuffers& io) {
    if (io.outSize < sizeof(STORAGE_DEVICE_NUMBER)) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    STORAGE_DEVICE_NUMBER number{};
    number.DeviceType = FILE_DEVICE_DISK;
    number.DeviceNumber = disk.deviceNumber;
    number.PartitionNumber = isVolume ? 1 : 0;  // the volume is the disk's first partition
    std::memcpy(io.out, &number, sizeof number);
    io.returned = sizeof number;
    return ERROR_SUCCESS;
}

}  // namespace

DWORD storageRequest(const machine::Node& disk, bool isVolume, DWORD code, IoBuffers& io) {
    switch (code) {
        case IOCTL_STORAGE_QUERY_PROPERTY:
            return queryProperty(disk, io);
        case IOCTL_STORAGE_GET_DEVICE_NUMBER:
            return deviceNumber(disk, isVolume, io);
        default:
            return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace kestro::win32
