/*
 * Writes test input files byte by byte and decodes screenshots back into the same Image form, so
 * that a test can compare pixels whatever the file format. Bitmaps go out through the
 * little-endian put helpers, while PNG numbers come in through bigEndian. The PNG reader accepts a
 * single narrow format and answers with no image for anything else, leaving the test to decide
 * what that means.
 */
#include "kestro_test/win32_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zlib.h>

namespace kestro::test {

namespace fs = std::filesystem;

// The "#!" has to be the very first bytes for the host to run the script, so the version marker
// comes second, where the shell takes it for a comment.
std::string standInExecutable(const std::string& fileVersion, const std::string& body) {
    return "#!/bin/sh\n# KESTRO-VERSIONINFO FileVersion=" + fileVersion +
           " Translation=0409:04b0\n" + body;
}

void writeStandInExecutable(const fs::path& path, const std::string& fileVersion,
                            const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << standInExecutable(fileVersion, body);
}

Image solidImage(int width, int height, uint32_t color) {
    return Image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color)};
}

namespace {

// Low byte first, as .bmp files keep their numbers: 0x1234 becomes 34 12.
void putU16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void putU32(std::string& out, uint32_t value) {
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

// PNG keeps the high byte first: 00 00 01 02 is 258. The casts come before the shifts so that a
// high first byte does not shift into the sign of an int.
uint32_t bigEndian(const unsigned char* data) {
    return static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
           static_cast<uint32_t>(data[2]) << 8 | data[3];
}

}  // namespace

void writeBitmap(const fs::path& path, const Image& image) {
    // Rows of a .bmp are padded to a multiple of four bytes: 2 pixels take 6 bytes and a stride of
    // 8, 4 pixels take 12 and need no padding.
    const uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);
    std::string out = "BM";
    // The pixels start after 54 bytes: a file header of 14 and an info header of 40.
    putU32(out, 54 + pixelBytes);
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, static_cast<uint32_t>(image.width));
    // A positive height tells readers that the bottom row comes first, which the loop below must
    // match.
    putU32(out, static_cast<uint32_t>(image.height));
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);
    putU32(out, pixelBytes);
    // Horizontal and vertical resolution, then colours used and colours important; zero is valid
    // for all four.
    for (int i = 0; i < 4; ++i) {
        putU32(out, 0);
    }
    for (int row = image.height - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < image.width; ++column) {
            const uint32_t pixel = image.pixels[static_cast<size_t>(row) * image.width + column];
            // Blue, green, red is the byte order of a 24-bit bitmap, so 0x00112233 is written as
            // 33 22 11.
            line += static_cast<char>(pixel & 0xff);
            line += static_cast<char>((pixel >> 8) & 0xff);
            line += static_cast<char>((pixel >> 16) & 0xff);
        }
        line.resize(stride, '\0');
        out += line;
    }
    std::ofstream(path, std::ios::binary) << out;
}

std::optional<Image> readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() < 8 || !std::equal(kSignature, kSignature + 8, data.begin())) {
        return std::nullopt;
    }
    Image image;
    std::vector<unsigned char> compressed;
    size_t at = 8;
    bool ended = false;
    while (!ended) {
        // A chunk has 12 bytes besides its data: length, type and CRC, four each. Checking for
        // them first also keeps the subtraction in the next check from wrapping below zero.
        if (at + 12 > data.size()) {
            return std::nullopt;
        }
        const uint32_t length = bigEndian(&data[at]);
        if (length > data.size() - at - 12) {
            return std::nullopt;
        }
        const std::string type(data.begin() + at + 4, data.begin() + at + 8);
        const unsigned char* body = &data[at + 8];
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the four extra bytes.
        if (crc32(0, &data[at + 4], length + 4) != bigEndian(body + length)) {
            return std::nullopt;
        }
        if (type == "IHDR") {
            // The length is tested first, so the later bytes are sure to be there: bit depth 8,
            // colour type 2 (RGB), interlace method 0.
            if (length != 13 || body[8] != 8 || body[9] != 2 || body[12] != 0) {
                return std::nullopt;
            }
            image.width = static_cast<int>(bigEndian(body));
            image.height = static_cast<int>(bigEndian(body + 4));
        } else if (type == "IDAT") {
            // The data may be split over several IDAT chunks at any byte; only joined together do
            // they form one zlib stream.
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // Each row starts with one filter byte: 2 pixels make 1 + 6 = 7 bytes.
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(image.width);
    std::vector<unsigned char> raw(rowBytes * image.height);
    // Goes in as the room available and comes back as the bytes produced, so a stream that unpacks
    // to less than the whole image is refused as well.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (image.width <= 0 || image.height <= 0 ||
        uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK ||
        rawSize != raw.size()) {
        return std::nullopt;
    }
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = &raw[y * rowBytes];
        if (row[0] != 0) {  // only the "none" filter is written by the display
            return std::nullopt;
        }
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* pixel = row + 1 + 3 * x;
            image.pixels.push_back(static_cast<uint32_t>(pixel[0]) << 16 |
                                   static_cast<uint32_t>(pixel[1]) << 8 | pixel[2]);
        }
    }
    return image;
}

}  // namespace kestro::test
