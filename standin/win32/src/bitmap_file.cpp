/*
 * Loads an uncompressed 24- or 32-bit BMP file into a Surface, its rows ordered from the top. The
 * file is read whole after a size check, its header fields are then validated together, and only
 * after that are pixels copied. The byte readers do no range checks of their own and depend on
 * those earlier tests. A failed test yields no bitmap.
 */
#include "bitmap_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kestro::win32 {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; later headers are longer
constexpr uint32_t kUncompressed = 0;     // BI_RGB
// Large enough for any splash screen, small enough that a forged header cannot make us
// allocate gigabytes.
constexpr int64_t kLargestSide = 8192;
constexpr uintmax_t kLargestFile = 256u << 20;

// Assembles little-endian bytes whatever the host's byte order. The casts come before the shifts
// because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t readU32(const std::vector<unsigned char>& data, size_t at) {
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

uint16_t readU16(const std::vector<unsigned char>& data, size_t at) {
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

}  // namespace

std::optional<BitmapFile> readBitmapFile(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t fileSize = std::filesystem::file_size(file, error);
    if (error || fileSize > kLargestFile || fileSize < kFileHeaderSize + kInfoHeaderSize) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that could not be opened gives an empty vector, which the size comparison rejects
    // before data[0] is touched. At least 54 bytes are then present, enough for the header reads
    // below.
    if (data.size() != fileSize || data[0] != 'B' || data[1] != 'M') {
        return std::nullopt;
    }
    const uint32_t pixelOffset = readU32(data, 10);
    const uint32_t infoSize = readU32(data, 14);
    const auto width = static_cast<int32_t>(readU32(data, 18));
    const auto height = static_cast<int32_t>(readU32(data, 22));
    const uint16_t planes = readU16(data, 26);
    const uint16_t bitsPerPixel = readU16(data, 28);
    const uint32_t compression = readU32(data, 30);
    // Bounding the height here keeps its later negation from overflowing, and pixelOffset <=
    // data.size() keeps the later subtraction from wrapping.
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > data.size() ||
        pixelOffset < kFileHeaderSize + infoSize || pixelOffset > data.size() || planes != 1 ||
        (bitsPerPixel != 24 && bitsPerPixel != 32) || compression != kUncompressed || width <= 0 ||
        width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide) {
        return std::nullopt;
    }
    const bool bottomUp = height > 0;
    const int rows = bottomUp ? height : -height;
    const size_t bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
    const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (stride * static_cast<size_t>(rows) > data.size() - pixelOffset) {
        return std::nullopt;
    }
    BitmapFile bitmap{Surface(width, rows, 0), bitsPerPixel};
    for (int row = 0; row < rows; ++row) {
        // A positive height means the last row is stored first: of 3 rows, row 0 comes from file
        // row 2.
        const size_t fileRow = bottomUp ? static_cast<size_t>(rows - 1 - row) : row;
        const unsigned char* source = data.data() + pixelOffset + fileRow * stride;
        for (int column = 0; column < width; ++column) {
            const unsigned char* pixel = source + column * bytesPerPixel;  // blue, green, red
            // Packs as 0x00RRGGBB, dropping the fourth byte of 32-bit pixels.
            bitmap.surface.at(column, row) = static_cast<uint32_t>(pixel[2]) << 16 |
                                             static_cast<uint32_t>(pixel[1]) << 8 | pixel[0];
        }
    }
    return bitmap;
}

}  // namespace kestro::win32
