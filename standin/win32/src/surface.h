// Pixels of a bitmap or of a window's contents: 0x00RRGGBB values, rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::win32 {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Surface() = default;
    Surface(int width, int height, uint32_t fill)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Copies the rectangle (sourceX, sourceY, width, height) of `source` to (x, y), clipped to
    // both surfaces.
    void copyFrom(const Surface& source, int x, int y, int width, int height, int sourceX,
                  int sourceY);

    // The same pixels at a new size; new area in `fill`.
    void resize(int newWidth, int newHeight, uint32_t fill);
};

}  // namespace kestro::win32
