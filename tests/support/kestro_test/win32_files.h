// Files that tests of the windows flavour hand to the Win32 stand-ins and read back from them:
// stand-in executables with a version resource, .bmp files, and the PNG screenshots of the
// headless display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::test {

// A stand-in executable: a shell script that the process stand-in runs on the host, carrying
// the version resource line that GetFileVersionInfoW reads. `body` follows the marker line.
std::string standInExecutable(const std::string& fileVersion, const std::string& body = "");

// The same, written to `path`.
void writeStandInExecutable(const std::filesystem::path& path, const std::string& fileVersion,
                            const std::string& body = "");

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

// An image of one colour.
Image solidImage(int width, int height, uint32_t color);

// A bottom-up 24-bit uncompressed .bmp file.
void writeBitmap(const std::filesystem::path& path, const Image& image);

// An 8-bit RGB PNG without interlacing (what the headless display writes); none when the file
// is no such PNG or a chunk fails its CRC.
std::optional<Image> readPng(const std::filesystem::path& path);

}  // namespace kestro::test
