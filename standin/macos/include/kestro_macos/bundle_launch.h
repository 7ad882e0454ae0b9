// Application bundles and programs of the simulated machine: what a bundle's Info.plist says,
// and starting a program as a process of the machine (recorded in its process table), as the
// open tool, the workspace and the launch-agent start do.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::macos {

// The property list in `file`, immutable; null when it cannot be read or is no property list.
// The caller releases it.
CFPropertyListRef createPropertyListFromFile(const std::filesystem::path& file);

// The value `key` of `dictionary` (not retained); null when it has none.
const void* dictionaryValue(CFDictionaryRef dictionary, const std::string& key);

// The text of a CF string; none when `value` is no string.
std::optional<std::string> stringText(const void* value);

// The string `key` of the bundle's "Contents/Info.plist"; none when the list cannot be read or
// has no such string.
std::optional<std::string> bundleInfoString(const std::filesystem::path& bundle,
                                            const std::string& key);

// The executable of the bundle: "Contents/MacOS/" and the CFBundleExecutable of its Info.plist,
// or the bundle's name without ".app" when the list names none. None when the bundle holds no
// such file.
std::optional<std::filesystem::path> bundleExecutable(const std::filesystem::path& bundle);

// The bundle whose "Contents/MacOS" folder holds `executable`; none for a program outside one.
std::optional<std::filesystem::path> bundleOfExecutable(const std::filesystem::path& executable);

// Starts `executable` with `arguments`, each passed exactly as given, as a process of the
// current machine and returns its machine pid without waiting for it; none with `error` set
// when it cannot be started or recorded.
std::optional<uint32_t> startMachineProgram(const std::filesystem::path& executable,
                                            const std::vector<std::string>& arguments,
                                            std::string& error);

}  // namespace kestro::macos
