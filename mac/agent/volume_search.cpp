/*
 * Finds the mounted volume that belongs to a dongle by asking for the device identity behind each
 * entry of the mount folder. getUSBMountPointAllVersion repeats the single scan of
 * getUSBMountPoint10_11 with pauses, because a volume can appear some time after its device. Each
 * scan lists the folder afresh, and find_usb_info decides whether an identity counts and of which
 * kind it is.
 */
#include "volume_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <vector>

#include "host_environment.h"
#include "program_log.h"

namespace pellwick {

namespace {

namespace fs = std::filesystem;

constexpr char kMountFolder[] = "/Volumes";
constexpr int kScans = 16;
constexpr auto kScanInterval = std::chrono::seconds(1);
constexpr uint32_t kKestroVendorId = 0x05DD;
constexpr uint32_t kPlainKestroProductId = 0xE003;
constexpr std::array<uint32_t, 6> kWifiDongleProductIds = {0xE005, 0xE007, 0xE008,
                                                           0xE012, 0xE013, 0xE014};

std::vector<std::string> mountedVolumeNames() {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path folder = mac::hostPath(kMountFolder);
    if (!fs::is_directory(folder, error)) {
        return names;
    }
    // If the folder cannot be opened, the iterator starts at its end and the list stays empty,
    // which the caller treats as a scan without a match.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // The listing comes sorted by name, as the file manager lists a folder.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int find_usb_info(const mac::VolumeIdentity* identity, int* kind) {
    if (identity == nullptr || kind == nullptr) {
        return -1;
    }
    // The product ID may be absent, so it is tested before it is dereferenced below. `kind` is
    // written only when the result is 1.
    if (identity->vendorId != kKestroVendorId || !identity->productId) {
        return 0;
    }
    if (*identity->productId == kPlainKestroProductId) {
        *kind = kPlainKestroVolume;
        return 1;
    }
    if (std::find(kWifiDongleProductIds.begin(), kWifiDongleProductIds.end(),
                  *identity->productId) != kWifiDongleProductIds.end()) {
        *kind = kWifiDongleVolume;
        return 1;
    }
    return 0;
}

bool getUSBMountPoint10_11(std::string& mountPath, int& kind,
                           std::optional<uint32_t> arrivedLocation) {
    for (const std::string& name : mountedVolumeNames()) {
        const std::string path = std::string(kMountFolder) + "/" + name;
        const auto identity = mac::identifyVolume(path, "getUSBMountPoint10_11");
        // Kept local so that a volume rejected later for its location leaves the caller's `kind`
        // untouched.
        int volumeKind = 0;
        // The order matters: the identity may be absent and is dereferenced by the later
        // conditions.
        if (!identity || identity->deviceProtocol != "USB" ||
            find_usb_info(&*identity, &volumeKind) != 1) {
            continue;
        }
        // With several dongles plugged, the volume must be the one of the device that arrived.
        if (arrivedLocation && identity->locationId != arrivedLocation) {
            continue;
        }
        mountPath = path;
        kind = volumeKind;
        return true;
    }
    return false;
}

bool getUSBMountPointAllVersion(std::string& mountPath, int& kind,
                                std::optional<uint32_t> arrivedLocation) {
    mac::programLog("OS version >= 10.11!\n");
    for (int scan = 1; scan <= kScans; ++scan) {
        mac::programLog("before NSString getUSBMountPoint10_11(), c = " + std::to_string(scan) +
                        "\n");
        if (getUSBMountPoint10_11(mountPath, kind, arrivedLocation)) {
            return true;
        }
        mac::programLog("getUSBMountPoint10_11() mountPath == nil\n");
        // No pause follows the last scan, so 16 scans have 15 pauses of one second between them,
        // the 15 seconds of the closing message.
        if (scan == kScans) {
            break;
        }
        mac::pauseFor(kScanInterval);
    }
    mac::programLog("give up to getUSBMountPoint10_11() after 15 seconds\n");
    // A failed scan leaves the path as the caller passed it, so it is emptied here;
    // startDongleApplication relies on that instead of the return value. `kind` keeps its old
    // value.
    mountPath.clear();
    return false;
}

}  // namespace pellwick
