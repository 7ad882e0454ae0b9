/*
 * Copies pixel rectangles between surfaces, clipped to both, and builds resizing on that copy.
 */
#include "surface.h"

#include <algorithm>

namespace kestro::win32 {

void Surface::copyFrom(const Surface& source, int x, int y, int copyWidth, int copyHeight,
                       int sourceX, int sourceY) {
    // Clip against the source, then against this surface, moving both origins together.
    auto clip = [&](int& origin, int& other, int& length, int limit) {
        // An origin of -3 with length 10 becomes origin 0 and length 7, and the other origin moves
        // on by 3.
        if (origin < 0) {
            other -= origin;
            length += origin;
            origin = 0;
        }
        // The length may end up zero or negative when nothing overlaps; the loops then do not run.
        length = std::min(length, limit - origin);
    };
    clip(sourceX, x, copyWidth, source.width);
    clip(sourceY, y, copyHeight, source.height);
    clip(x, sourceX, copyWidth, width);
    clip(y, sourceY, copyHeight, height);
    for (int row = 0; row < copyHeight; ++row) {
        for (int column = 0; column < copyWidth; ++column) {
            at(x + column, y + row) = source.at(sourceX + column, sourceY + row);
        }
    }
}

// Works on a second surface because a new width moves the start of each later row.
void Surface::resize(int newWidth, int newHeight, uint32_t fill) {
    Surface resized(newWidth, newHeight, fill);
    resized.copyFrom(*this, 0, 0, width, height, 0, 0);
    *this = std::move(resized);
}

}  // namespace kestro::win32
