// Draws the start app's images at build time: the splash (a blue gradient with a light band,
// and a red one for the Chinese splash) and the 128 x 128 warning sign of the failure alert.
// Usage: draw_images <output folder>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;  // RGBA
using Painter = std::function<Pixel(int x, int y)>;

// Most significant byte first, as PNG requires: 313 becomes 00 00 01 39 in hex.
void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers type and data; the empty IEND chunk
// thus has length 0 but still a checksum.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

bool writePng(const std::filesystem::path& file, int width, int height, const Painter& paint) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its own filter byte, so a row of 595 pixels takes 1 + 4 * 595 =
        // 2381 bytes.
        rows += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            const Pixel pixel = paint(x, y);
            rows.append(reinterpret_cast<const char*>(pixel.data()), pixel.size());
        }
    }
    // An upper bound for the buffer; compress then sets packedSize to the real size, and the
    // resize below keeps the unused rest out of the IDAT chunk.
    uLongf packedSize = compressBound(rows.size());
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(rows.data()), rows.size()) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary);
    out << png;
    // Flushing first brings errors of the buffered write into the result.
    return static_cast<bool>(out.flush());
}

Painter splash(Pixel top, Pixel bottom) {
    // Captured by value, since the painter outlives the parameters.
    return [=](int x, int y) {
        const double t = y / 313.0;
        Pixel pixel{};
        for (int channel = 0; channel < 3; ++channel) {
            // Blends linearly and truncates: red from 20 to 60 at y = 156 gives 39.9, stored as
            // 39.
            pixel[channel] = static_cast<uint8_t>(top[channel] * (1 - t) + bottom[channel] * t);
        }
        pixel[3] = 255;
        // The bounds are exclusive: the band covers rows 141 to 171 and columns 61 to 534.
        if (y > 140 && y < 172 && x > 60 && x < 535) {
            pixel = {240, 244, 250, 255};
        }
        return pixel;
    };
}

Pixel warningSign(int x, int y) {
    // A yellow triangle with a dark exclamation mark, on a transparent ground.
    const double cx = x - 64.0;
    const double fromTop = y - 12.0;
    // The half width grows by 0.58 pixels a row, up to 104 * 0.58 = 60.3 at y = 116, so the base
    // spans x = 4 to 124 and fits the 128 pixels.
    const bool inside = fromTop >= 0 && y <= 116 && std::abs(cx) <= fromTop * 0.58;
    if (!inside) {
        return {0, 0, 0, 0};
    }
    // A bar 13 pixels wide, with the gap between y = 88 and 96 setting off the dot.
    const bool mark = std::abs(cx) <= 6 && ((y >= 44 && y <= 88) || (y >= 96 && y <= 106));
    return mark ? Pixel{40, 40, 40, 255} : Pixel{250, 200, 40, 255};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The && chain stops at the first image that fails, and the exit code is then 1; wrong usage
    // gives 2.
    const bool written = writePng(folder / "splash.png", 595, 313,
                                  splash({20, 60, 140, 255}, {60, 130, 210, 255})) &&
                         writePng(folder / "splash_cn.png", 595, 313,
                                  splash({150, 30, 30, 255}, {210, 80, 60, 255})) &&
                         writePng(folder / "Warning_128x128.png", 128, 128, warningSign);
    return written ? 0 : 1;
}
