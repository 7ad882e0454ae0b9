/*
 * Builds small zip files with minizip and spoils them on demand. An entry whose content contains
 * "STORED" stays uncompressed, so damagePackage, called once writePackage has closed the file, can
 * find its text in the raw bytes.
 */
#include "zip_package.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace kestro::test {

namespace {

// DOS time keeps seconds in steps of two, so 8 is held as 4; the year counts from 1980, giving 41.
constexpr unsigned long kEntryDate =
    ((2021 - 1980) << 25) | (3 << 21) | (4 << 16) | (5 << 11) | (6 << 5) | (8 / 2);

}  // namespace

void writePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + file.string());
    }
    for (const PackageEntry& entry : entries) {
        zip_fileinfo info{};
        info.dosDate = kEntryDate;
        // Data that must stay findable in the file (damagePackage) is stored, the rest deflated.
        const int method = entry.content.find("STORED") != std::string::npos ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  method, method == 0 ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, entry.content.data(),
                                static_cast<unsigned>(entry.content.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            // The handle is a plain pointer that nothing closes during a throw, so it is closed
            // here first.
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write entry " + entry.name);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) {
        throw std::runtime_error("cannot finish " + file.string());
    }
}

void damagePackage(const std::filesystem::path& file, const std::string& marker) {
    std::string data;
    {
        std::ifstream in(file, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The search covers entry names too, so a marker that also occurs in an earlier name would hit
    // that instead.
    const size_t at = data.find(marker);
    if (at == std::string::npos) {
        throw std::runtime_error("marker not found in " + file.string());
    }
    // Flipping one bit ('S' becomes 's') keeps sizes and offsets intact, while the entry's stored
    // CRC no longer matches.
    data[at] ^= 0x20;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace kestro::test
