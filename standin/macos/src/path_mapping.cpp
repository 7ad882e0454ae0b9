#include "kestro_macos/path_mapping.h"

#include <optional>

#include "kestro/machine/current_machine.h"

namespace kestro::macos {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMountFolder = "/Volumes";

// The host folder that holds the machine's volumes; empty without a machine.
fs::path machineMountFolder() {
    const auto machine = machine::currentMachine();
    return machine->hasFolder() ? machine->root() / "Volumes" : fs::path();
}

// The rest of `path` after `folder` ("" for the folder itself, "/x" inside it), or none when
// the path does not lie in the folder.
std::optional<std::string_view> inside(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) {
        return std::nullopt;
    }
    const std::string_view rest = path.substr(folder.size());
    if (!rest.empty() && rest.front() != '/') {
        return std::nullopt;
    }
    return rest;
}

}  // namespace

bool isMappedPath(std::string_view path) {
    return inside(path, kMountFolder).has_value();
}

fs::path toHostPath(std::string_view macPath) {
    const auto rest = inside(macPath, kMountFolder);
    if (!rest) {
        return fs::path(macPath);
    }
    const fs::path mountFolder = machineMountFolder();
    return mountFolder.empty() ? fs::path(macPath)
                               : fs::path(mountFolder.string() + std::string(*rest));
}

std::string toMacPath(const fs::path& hostPath) {
    const fs::path mountFolder = machineMountFolder();
    const std::string path = hostPath.string();
    const auto rest = mountFolder.empty() ? std::nullopt : inside(path, mountFolder.string());
    return rest ? std::string(kMountFolder) + std::string(*rest) : path;
}

}  // namespace kestro::macos
