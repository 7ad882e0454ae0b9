/*
 * Translates paths between their Windows form and the host folders that stand for the machine's
 * drives. targetOf splits a path into parts and decides whether it names a file, a reserved device
 * or nothing valid; errorOfTarget gives the matching Win32 error. toHostPath goes on only with a
 * path that targetOf calls a file, then builds the host path below the drive's folder.
 * toWindowsPath goes the other way by finding the drive folder that contains the host path. The
 * work is on the text of the paths: nothing here checks that a file exists.
 */
#include "kestro_win32/path_mapping.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kestro/machine/current_machine.h"
#include "kestro_win32/errors.h"

namespace kestro::win32 {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// At most one prefix is removed: "\\?\E:\a" becomes "E:\a". The result is a view into the caller's
// string, as are the parts later cut from it.
std::string_view withoutVerbatimPrefix(std::string_view path) {
    for (std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/"}) {
        if (path.starts_with(prefix)) {
            path.remove_prefix(prefix.size());
            break;
        }
    }
    return path;
}

// The parts of a path after its drive ("E:"), empty ones left out.
std::vector<std::string_view> partsOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        path.remove_prefix(2);
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        // Doubled or trailing separators give empty parts, which are skipped: "E:\a\\b/" yields
        // "a" and "b".
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// A part as Windows names it: without its trailing dots and spaces ("." and ".." stay).
std::string_view trimmedPart(std::string_view part) {
    if (part == "." || part == "..") {
        return part;
    }
    // A part made of three or more dots ends up empty, and toHostPath then leaves it out.
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) {
        part.remove_suffix(1);
    }
    return part;
}

bool isInvalidName(std::string_view part) {
    return std::any_of(part.begin(), part.end(), [](char c) {
        // Without the cast, UTF-8 bytes from 0x80 up could count as negative and so as control
        // characters.
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("<>\"|?*").find(c) != std::string_view::npos;
    });
}

// `upper` must already be in capitals, since only the letters of `name` are converted.
bool sameLetters(std::string_view name, std::string_view upper) {
    return name.size() == upper.size() &&
           std::equal(name.begin(), name.end(), upper.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

// What makes COM and LPT a port: one ASCII digit, or one of the superscript digits one to three
// (U+00B9, U+00B2, U+00B3 in the UTF-8 of this host's code pages).
bool isPortNumber(std::string_view number) {
    if (number.size() == 1) {
        return std::isdigit(static_cast<unsigned char>(number[0])) != 0;
    }
    return number.size() == 2 && number[0] == '\xC2' &&
           std::string_view("\xB9\xB2\xB3").find(number[1]) != std::string_view::npos;
}

// The reserved device name a part reaches ("NUL" for "nul .txt"); empty for a file name.
std::string_view deviceOf(std::string_view part) {
    // The name ends at the first dot, so "nul.tar.gz" is tested as "nul".
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (sameLetters(base, device)) {
            return device;
        }
    }
    for (std::string_view port : {"COM", "LPT"}) {
        // std::min keeps substr from throwing on a base shorter than three characters. "COM1"
        // leaves "1" and is a port; "COM" leaves nothing and "COM10" leaves "10", so both are
        // ordinary names.
        if (isPortNumber(base.substr(std::min(base.size(), port.size()))) &&
            sameLetters(base.substr(0, port.size()), port)) {
            return port;
        }
    }
    return {};
}

}  // namespace

PathTarget targetOf(std::string_view windowsPath, PathUse use) {
    std::vector<std::string_view> parts = partsOf(withoutVerbatimPrefix(windowsPath));
    // The last part of a search is its pattern, whose wildcards would otherwise be rejected as
    // invalid characters.
    if (use == PathUse::SearchPattern && !parts.empty()) {
        parts.pop_back();
    }
    if (std::any_of(parts.begin(), parts.end(), isInvalidName)) {
        return PathTarget::InvalidName;
    }
    for (size_t index = 0; index < parts.size(); ++index) {
        const std::string_view device = deviceOf(trimmedPart(parts[index]));
        if (device.empty()) {
            continue;
        }
        // A device cannot contain anything: "E:\nul\a.txt" is a missing folder, while
        // "E:\a\nul.txt" is the null device and "E:\com1" a missing one.
        if (index + 1 < parts.size() || use == PathUse::SearchPattern) {
            return PathTarget::MissingFolder;
        }
        return device == "NUL" ? PathTarget::NullDevice : PathTarget::MissingDevice;
    }
    return PathTarget::File;
}

unsigned long errorOfTarget(PathTarget target) {
    switch (target) {
        case PathTarget::MissingDevice:
            return ERROR_FILE_NOT_FOUND;
        case PathTarget::InvalidName:
            return ERROR_INVALID_NAME;
        default:
            return ERROR_PATH_NOT_FOUND;
    }
}

std::optional<fs::path> toHostPath(std::string_view windowsPath, PathUse use) {
    windowsPath = withoutVerbatimPrefix(windowsPath);
    // A path without a drive letter has no host folder to start from. The size is tested first, so
    // that both index accesses stay in range.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0])) ||
        targetOf(windowsPath, use) != PathTarget::File) {
        return std::nullopt;
    }
    const auto machine = machine::currentMachine();
    fs::path folder = machine->driveFolder(windowsPath[0]);
    if (folder.empty()) {
        return std::nullopt;
    }
    // As on Windows, ".." never climbs above the root of the drive.
    std::vector<std::string_view> components;
    const std::vector<std::string_view> parts = partsOf(windowsPath);
    for (size_t index = 0; index < parts.size(); ++index) {
        const bool pattern = use == PathUse::SearchPattern && index + 1 == parts.size();
        // A search pattern keeps its trailing dots, so "*." is not turned into "*".
        const std::string_view component = pattern ? parts[index] : trimmedPart(parts[index]);
        // The parts are resolved as text before any host folder is joined: "E:\a\..\..\b" drops
        // "a", ignores the second "..", and gives "b" in the drive's folder.
        if (component == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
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
        // A relative path that begins with ".." leads out of the folder, so the host path is not
        // on this drive.
        if (relative.empty() || *relative.begin() == "..") {
            return std::nullopt;
        }
        return relative;
    };
    auto windowsForm = [](char letter, const fs::path& relative) {
        std::string text = std::string(1, letter) + ":\\";
        // "." means the drive's folder itself, which becomes "E:\" with nothing after it.
        if (relative != ".") {
            text += relative.generic_string();
        }
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    };
    // Volumes are tried in list order and before the system drive; the first one that contains the
    // path gives the letter.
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
