// Writing a surface as a PNG file (8-bit RGB), for screenshots of headless windows.
#pragma once

#include <filesystem>

#include "surface.h"

namespace kestro::win32 {

// False when the surface is empty or the file cannot be written whole.
bool writePng(const Surface& surface, const std::filesystem::path& file);

}  // namespace kestro::win32
