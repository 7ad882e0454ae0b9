// Entries 3 and 8: the identity lookup of the dongle behind the library (or behind a path),
// copied into the host's fixed-size buffers. Every copy is bounded by the size the table gives
// the buffer, whatever lengths the record states; on any failure the outputs are not touched.
#include <algorithm>
#include <cstring>

#include "api/service_entries.h"
#include "tessaro/kestro_wifi.h"
#include "vornik/device_info.h"

namespace {

constexpr size_t kIdSize = 5;
constexpr size_t kSerialNumberSize = 256;
constexpr size_t kDiskPathSize = 1024;

// The host's buffers, as the table's entry types size them.
struct DeviceInfoOutputs {
    uint8_t* deviceType;
    char* vid;
    char* pid;
    char* serialNumber;
    uint32_t* serialNumberLen;
    char* diskPath;
    uint32_t* diskPathLen;

    bool complete() const {
        return deviceType != nullptr && vid != nullptr && pid != nullptr &&
               serialNumber != nullptr && serialNumberLen != nullptr && diskPath != nullptr &&
               diskPathLen != nullptr;
    }
};

// Clears `out` and copies the first `length` bytes of `text` (at most `size`); the count copied.
uint32_t copyBounded(char* out, size_t size, const char* text, size_t textSize, uint32_t length) {
    const size_t count = std::min<size_t>({length, size, textSize});
    std::memset(out, 0, size);
    std::memcpy(out, text, count);
    return static_cast<uint32_t>(count);
}

void copyOut(const DeviceInfo& record, const DeviceInfoOutputs& out) {
    *out.deviceType = static_cast<uint8_t>(record.deviceType & 0xFF);
    std::memcpy(out.vid, record.vid, kIdSize);
    std::memcpy(out.pid, record.pid, kIdSize);
    *out.serialNumberLen = copyBounded(out.serialNumber, kSerialNumberSize, record.serialNumber,
                                       sizeof record.serialNumber, record.serialNumberLen);
    *out.diskPathLen = copyBounded(out.diskPath, kDiskPathSize, record.diskPath,
                                   sizeof record.diskPath, record.diskPathLen);
}

template <typename Lookup>
int32_t lookUp(const DeviceInfoOutputs& out, Lookup lookup) {
    if (!out.complete()) {
        return ZD_ERROR_BAD_PARAMETER;
    }
    DeviceInfo record{};
    const int32_t result = lookup(&record);
    if (result == 0) {
        copyOut(record, out);
    }
    return result;
}

}  // namespace

extern "C" {

int32_t _KestroServiceAPI_License_GetDeviceInfo(uint8_t* deviceType, char vid[5], char pid[5],
                                                char serialNumber[256], uint32_t* serialNumberLen,
                                                char diskPath[1024], uint32_t* diskPathLen) {
    return lookUp({deviceType, vid, pid, serialNumber, serialNumberLen, diskPath, diskPathLen},
                  [](DeviceInfo* record) { return zd_License_DeviceInfoGet(record); });
}

int32_t _KestroServiceAPI_License_GetDeviceInfoFromPath(
    const char* path, uint8_t* deviceType, char vid[5], char pid[5], char serialNumber[256],
    uint32_t* serialNumberLen, char diskPath[1024], uint32_t* diskPathLen) {
    // A null or empty path is refused by the lookup before it looks.
    return lookUp(
        {deviceType, vid, pid, serialNumber, serialNumberLen, diskPath, diskPathLen},
        [path](DeviceInfo* record) { return zd_License_DeviceInfoGetFromPath(path, record); });
}

}  // extern "C"
