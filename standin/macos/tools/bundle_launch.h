// Application bundles of the simulated machine, as the open tool starts them.
#pragma once

#include <filesystem>
#include <optional>

namespace kestro::macos {

// The executable of the bundle: "Contents/MacOS/" and the CFBundleExecutable of its
// "Contents/Info.plist", or the bundle's name without ".app" when the list names none. None
// when the bundle holds no such file.
std::optional<std::filesystem::path> bundleExecutable(const std::filesystem::path& bundle);

}  // namespace kestro::macos
