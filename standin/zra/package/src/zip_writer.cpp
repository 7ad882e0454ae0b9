/*
 * Turns in-memory entry descriptions into a zip archive through minizip. Each entry is opened,
 * filled and closed before the next begins, and the archive is complete only once its handle has
 * been closed. Failures of minizip calls surface as std::runtime_error. The variant that returns
 * bytes goes through a temporary file.
 */
#include "kestro/zra/zip_writer.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestro::zra {

namespace {

namespace fs = std::filesystem;

// The high byte names the host system (3 is Unix), the low byte the zip version (30 is 3.0).
constexpr unsigned kMadeByUnix = (3u << 8) | 30u;
constexpr unsigned kMadeByDos = 20u;
constexpr unsigned kRegularFile = 0100000u;
constexpr unsigned kSymbolicLink = 0120000u;
constexpr unsigned kFolder = 0040000u;

unsigned long dosDateOf(const ZipEntry& entry) {
    // DOS dates count years from 1980 and seconds in twos: 2021 is stored as 41 and second 8 as 4,
    // so an odd second loses one.
    return (static_cast<unsigned long>(entry.year - 1980) << 25) |
           (static_cast<unsigned long>(entry.month) << 21) |
           (static_cast<unsigned long>(entry.day) << 16) |
           (static_cast<unsigned long>(entry.hour) << 11) |
           (static_cast<unsigned long>(entry.minute) << 5) |
           static_cast<unsigned long>(entry.second / 2);
}

void addEntry(zipFile zip, const ZipEntry& entry) {
    zip_fileinfo info{};
    info.dosDate = dosDateOf(entry);
    unsigned madeBy = kMadeByDos;
    if (entry.mode != 0 || entry.link) {
        madeBy = entry.madeOnDos ? kMadeByDos : kMadeByUnix;
        const unsigned type =
            entry.link ? kSymbolicLink : (entry.name.ends_with('/') ? kFolder : kRegularFile);
        // Unix modes sit in the upper 16 bits: a file with 0644 gives 0100644 << 16, which is
        // 0x81A40000.
        info.external_fa = static_cast<unsigned long>(type | (entry.link ? 0777u : entry.mode))
                           << 16;
    }
    const int method = entry.stored ? 0 : Z_DEFLATED;
    // Negative window bits give raw deflate data without a zlib header, as zip entries require.
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                method, entry.stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0,
                                1) != ZIP_OK ||
        zipWriteInFileInZip(zip, entry.content.data(),
                            static_cast<unsigned>(entry.content.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
        throw std::runtime_error("cannot write entry " + entry.name);
    }
}

}  // namespace

void writeZip(const fs::path& file, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + file.string());
    }
    try {
        for (const ZipEntry& entry : entries) {
            addEntry(zip, entry);
        }
    } catch (...) {
        // Closed before rethrowing so the handle is not leaked; its result is ignored to keep the
        // first error.
        zipClose(zip, nullptr);
        throw;
    }
    // Closing writes the central directory, so the archive is unreadable if this step fails.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        throw std::runtime_error("cannot finish " + file.string());
    }
}

std::string zipBytes(const fs::path& file, const std::vector<ZipEntry>& entries) {
    const fs::path beside = fs::path(file.string() + ".nested.zip");
    writeZip(beside, entries);
    std::ifstream in(beside, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove(beside);
    return bytes;
}

}  // namespace kestro::zra
