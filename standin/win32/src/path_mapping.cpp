#include "kestro_win32/path_mapping.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kestro/machine/current_machine.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::optional<fs::path> toHostPath(std::string_view windowsPath) {
    for (std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/"}) {
        if (windowsPath.starts_with(prefix)) {
            windowsPath.remove_prefix(prefix.size());
            break;
        }
    }
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0]))) {
        return std::nullopt;
    }
    const auto machine = machine::currentMachine();
    fs::path folder = machine->driveFolder(windowsPath[0]);
    if (folder.empty()) {
        return std::nullopt;
    }
    // As on Windows, ".." never climbs above the root of the drive.
    std::vector<std::string_view> components;
    std::string_view rest = windowsPath.substr(2);
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end])) {
            ++end;
        }
        std::string_view component = rest.substr(start, end - start);
        if (component == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    for (std::string_view component : components) {
        folder /= std::string(component);
    }
    return folder;
}

std::optional<std::string> toWindowsPath(const fs::path& hostPath) {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        return std::nullopt;
    }
    const fs::path path = fs::absolute(hostPath).lexically_normal();
    auto relativeTo = [&](const fs::path& folder) -> std::optional<fs::path> {
        fs::path relative = path.lexically_relative(folder);
        if (relative.empty() || *relative.begin() == "..") {
            return std::nullopt;
        }
        return relative;
    };
    auto windowsForm = [](char letter, const fs::path& relative) {
        std::string text = std::string(1, letter) + ":\\";
        if (relative != ".") {
            text += relative.generic_string();
        }
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    };
    for (const machine::Volume& volume : machine->volumes()) {
        if (volume.drive.empty()) {
            continue;
        }
        if (auto relative = relativeTo(machine->volumeFolder(volume))) {
            return windowsForm(volume.drive[0], *relative);
        }
    }
    if (auto relative = relativeTo(machine->systemDriveFolder())) {
        return windowsForm('C', *relative);
    }
    return std::nullopt;
}

}  // namespace kestro::win32
