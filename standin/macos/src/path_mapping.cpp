#include "kestro_macos/path_mapping.h"

#include <algorithm>
#include <optional>

#include "kestro/machine/current_machine.h"

namespace kestro::macos {

namespace fs = std::filesystem;

namespace {

// Whether the path below "/Volumes" (`rest`, "" for the folder itself) lies on a volume the
// machine has mounted, or is the mount folder itself. A volume that was unplugged is gone from
// "/Volumes", whatever its folder in the machine still holds.
bool onMountedVolume(const machine::Machine& machine, std::string_view rest) {
    std::string_view name = rest;
    if (!name.empty()) {
        name.remove_prefix(1);  // the "/" after "/Volumes"
    }
    name = name.substr(0, name.find('/'));
    return name.empty() ||
           std::any_of(machine.volumes().begin(), machine.volumes().end(),
                       [&](const machine::Volume& volume) { return volume.name == name; });
}

// A macOS folder and the folder of the simulated machine that takes its place on this host.
struct MappedFolder {
    std::string_view macFolder;
    fs::path (*hostFolder)(const machine::Machine& machine);
    // Whether a path below the folder is there on the machine; one that is not stays unmapped,
    // and names nothing on this host.
    bool (*present)(const machine::Machine& machine, std::string_view rest);
};

// The volumes' mount folder, and the folder that holds the users' home folders.
constexpr MappedFolder kMappedFolders[] = {
    {"/Volumes", [](const machine::Machine& machine) { return machine.root() / "Volumes"; },
     onMountedVolume},
    {"/Users", [](const machine::Machine& machine) { return machine.homeFolder().parent_path(); },
     [](const machine::Machine&, std::string_view) { return true; }},
};

// The rest of `path` after `folder` ("" for the folder itself, "/x" inside it), or none when
// the path does not lie in the folder.
std::optional<std::string_view> inside(std::string_view path, std::string_view folder) {
    if (folder.empty() || !path.starts_with(folder)) {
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
    for (const MappedFolder& folder : kMappedFolders) {
        if (inside(path, folder.macFolder)) {
            return true;
        }
    }
    return false;
}

fs::path toHostPath(std::string_view macPath) {
    if (!isMappedPath(macPath)) {
        return fs::path(macPath);
    }
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return fs::path(macPath);
    }
    for (const MappedFolder& folder : kMappedFolders) {
        const auto rest = inside(macPath, folder.macFolder);
        if (rest && folder.present(*machine, *rest)) {
            return fs::path(folder.hostFolder(*machine).string() + std::string(*rest));
        }
    }
    return fs::path(macPath);
}

std::string toMacPath(const fs::path& hostPath) {
    const std::string path = hostPath.string();
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return path;
    }
    for (const MappedFolder& folder : kMappedFolders) {
        if (const auto rest = inside(path, folder.hostFolder(*machine).string())) {
            return std::string(folder.macFolder) + std::string(*rest);
        }
    }
    return path;
}

}  // namespace kestro::macos
