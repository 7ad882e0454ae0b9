/*
 * Reads values from a bundle's Info.plist, finds the program inside a bundle or the bundle around
 * a program, and starts programs as recorded processes. A bundle query parses the file, looks up
 * one key and copies its text out before the list is released. Starting a program does not use
 * those lookups; it needs a current machine with a folder and reports failures as text in error.
 */
#include "kestro_macos/bundle_launch.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "cf_string.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/host_launch.h"
#include "kestro/machine/process_table.h"
#include "kestro_macos/path_mapping.h"

namespace kestro::macos {

namespace fs = std::filesystem;

CFPropertyListRef createPropertyListFromFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit without end-of-file, so it gives null here
    // instead of being parsed as empty data.
    if (!in.eof() && !in) {
        return nullptr;
    }
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                  static_cast<CFIndex>(text.size()));
    CFPropertyListRef list =
        CFPropertyListCreateWithData(kCFAllocatorDefault, data, 0, nullptr, nullptr);
    CFRelease(data);
    return list;
}

// The value belongs to the dictionary and may be gone once that is released, so callers copy what
// they need first.
const void* dictionaryValue(CFDictionaryRef dictionary, const std::string& key) {
    CFStringRef name = cf::createString(key);
    const void* value = CFDictionaryGetValue(dictionary, name);
    CFRelease(name);
    return value;
}

std::optional<std::string> stringText(const void* value) {
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) {
        return std::nullopt;
    }
    return cf::textOf(static_cast<CFStringRef>(value), "stringText");
}

std::optional<std::string> bundleInfoString(const fs::path& bundle, const std::string& key) {
    CFPropertyListRef list = createPropertyListFromFile(bundle / "Contents" / "Info.plist");
    if (list == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> value;
    // The root of a property list may also be an array or a string, which has no keys to look up.
    if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
        value = stringText(dictionaryValue(static_cast<CFDictionaryRef>(list), key));
    }
    CFRelease(list);
    return value;
}

std::optional<fs::path> bundleExecutable(const fs::path& bundle) {
    std::string name = bundleInfoString(bundle, "CFBundleExecutable").value_or("");
    // A name with a slash could lead outside the MacOS folder, so it is replaced like a missing
    // one: Demo.app then gives Contents/MacOS/Demo.
    if (name.empty() || name.find('/') != std::string::npos) {
        name = bundle.filename().stem().string();
    }
    const fs::path executable = bundle / "Contents" / "MacOS" / name;
    std::error_code error;
    return fs::is_regular_file(executable, error) ? std::optional<fs::path>(executable)
                                                  : std::nullopt;
}

std::optional<fs::path> bundleOfExecutable(const fs::path& executable) {
    const fs::path macOsFolder = executable.parent_path();
    const fs::path contents = macOsFolder.parent_path();
    // Only the path's text is examined, not the disk: /x/Demo.app/Contents/MacOS/Demo gives
    // /x/Demo.app.
    if (macOsFolder.filename() != "MacOS" || contents.filename() != "Contents" ||
        contents.parent_path().extension() != ".app") {
        return std::nullopt;
    }
    return contents.parent_path();
}

std::optional<uint32_t> startMachineProgram(const fs::path& executable,
                                            const std::vector<std::string>& arguments,
                                            std::string& error) {
    const auto machine = machine::currentMachine();
    if (!machine->hasFolder()) {
        error = "no simulated machine";
        return std::nullopt;
    }
    std::vector<std::string> command{executable.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Joined for the process table only: an argument with spaces loses its boundaries here, while
    // the program gets the separate strings of command.
    std::string commandLine;
    for (const std::string& part : command) {
        commandLine += (commandLine.empty() ? "" : " ") + part;
    }
    machine::ProcessEntry entry;
    entry.imageName = executable.filename().string();
    entry.windowsPath = toMacPath(executable);
    entry.commandLine = commandLine;
    // The program is a process of the machine from its first instruction on.
    std::optional<uint32_t> machinePid;
    // Ties the host pid to a new table entry and keeps the machine pid assigned there, which
    // becomes the function's result.
    const auto enter = [&](int hostPid) {
        entry.host = machine::HostProcess::of(hostPid);
        machinePid = machine::ProcessTable(*machine).add(entry).pid;
        return true;
    };
    int failure = 0;
    try {
        if (!machine::spawnInOwnProcessGroup(std::move(command), std::nullopt, failure, enter)) {
            error = std::strerror(failure);
            return std::nullopt;
        }
    } catch (const std::exception& problem) {
        error = problem.what();
        return std::nullopt;
    }
    return machinePid;
}

}  // namespace kestro::macos
