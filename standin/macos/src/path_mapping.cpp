#include "kestro_macos/path_mapping.h"

#include <optional>

#include "kestro/machine/current_machine.h"

namespace kestro::macos {

namespace fs = std::filesystem;

namespace {

// A macOS folder and the folder of the simulated machine that takes its place on this host.
struct MappedFolder {
    std::string_view macFolder;
    fs::path (*hostFolder)(const machine::Machine& machine);
};

// The volumes' mount folder, and the folder that holds the users' home folders.
constexpr MappedFolder kMappedFolders[] = {
    {"/Volumes", [](const machine::Machine& machine) { return machine.root() / "Volumes"; }},
    {"/Users", [](const machine::Machine& machine) { return machine.homeFolder().parent_path(); }},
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
        if (const auto rest = inside(macPath, folder.macFolder)) {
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
