// Reading .bmp files for LoadImage.
#pragma once

#include <filesystem>
#include <optional>

#include "surface.h"

namespace kestro::win32 {

struct BitmapFile {
    Surface surface;
    int bitsPerPixel = 0;
};

// An uncompressed 24- or 32-bit bitmap (BITMAPINFOHEADER or a later header), bottom-up or
// top-down. None when the file cannot be read or any length in its headers does not fit the
// file: the headers, the pixel offset and every row are checked before they are used.
std::optional<BitmapFile> readBitmapFile(const std::filesystem::path& file);

}  // namespace kestro::win32
