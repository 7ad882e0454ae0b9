/*
 * Encodes a surface as a PNG in memory and writes it to disk in one go. writePng lays the pixels
 * out as rows of RGB bytes, compresses them with zlib, and wraps header, data and end mark with
 * appendChunk. Nothing touches the file until the whole image is encoded.
 */
#include "png_writer.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace kestro::win32 {

namespace {

// PNG stores numbers with the highest byte first: 640 becomes 00 00 02 80.
void appendU32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// One chunk: length, type, data, and the CRC over type and data.
void appendChunk(std::vector<unsigned char>& out, const char (&type)[5],
                 const std::vector<unsigned char>& data) {
    appendU32(out, static_cast<uint32_t>(data.size()));
    // An index is kept rather than a pointer, because the inserts below may move the buffer.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum starts at the four type letters; the length field before them is left out.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    appendU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool writePng(const Surface& surface, const std::filesystem::path& file) {
    // The width is widened before the multiplication, so that large dimensions do not overflow
    // int.
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != static_cast<size_t>(surface.width) * surface.height) {
        return false;
    }
    // Each row: filter type 0 (none), then red, green, blue.
    std::vector<unsigned char> raw;
    // A surface of 2 by 2 pixels needs 2 * (1 + 6) = 14 bytes.
    raw.reserve(static_cast<size_t>(surface.height) * (1 + 3 * surface.width));
    for (int y = 0; y < surface.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < surface.width; ++x) {
            const uint32_t pixel = surface.at(x, y);
            // The pixel 0x00336699 gives 33, 66, 99; the top byte is dropped.
            raw.push_back(static_cast<unsigned char>(pixel >> 16));
            raw.push_back(static_cast<unsigned char>(pixel >> 8));
            raw.push_back(static_cast<unsigned char>(pixel));
        }
    }
    // compressBound gives the worst case; compress2 then replaces it with the real size, to which
    // the buffer is cut.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    compressed.resize(compressedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    appendU32(header, static_cast<uint32_t>(surface.width));
    appendU32(header, static_cast<uint32_t>(surface.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first brings out late write errors, and a file that failed to open also ends as
    // false here.
    return static_cast<bool>(out.flush());
}

}  // namespace kestro::win32
