// The exported MD5 helpers: digests of a file or a buffer as text, and the byte-order routine.
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "md5_core.h"
#include "vornik/md5.h"

namespace {

// Files are read in chunks of this size; large enough that the per-call cost of reading
// disappears next to the digest itself.
constexpr std::size_t kReadChunkSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct MemoryReleaser {
    void operator()(void* memory) const { std::free(memory); }
};

}  // namespace

extern "C" char* lutil_md5_file(const char* path, char* out) {
    if (path == nullptr) {
        return nullptr;
    }
    // Binary mode: every byte is digested as it is stored, with no line-end translation and no
    // end-of-file character on Windows.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        return nullptr;
    }
    std::unique_ptr<unsigned char, MemoryReleaser> chunk(
        static_cast<unsigned char*>(std::malloc(kReadChunkSize)));
    if (!chunk) {
        return nullptr;
    }

    vornik::MD5Context context;
    vornik::MD5Init(&context);
    std::size_t count;
    while ((count = std::fread(chunk.get(), 1, kReadChunkSize, file.get())) > 0) {
        vornik::MD5Update(&context, chunk.get(), count);
    }
    const bool readFailed = std::ferror(file.get()) != 0;
    // The caller sees the error number of the reading, not one left behind by the close.
    const int readErrno = errno;
    file.reset();
    errno = readErrno;
    if (readFailed) {
        return nullptr;
    }
    return vornik::MD5End(&context, out);
}

extern "C" char* lutil_md5_data(const void* data, int len, char* out) {
    // A negative length or a missing buffer names no bytes that could be read.
    if (len < 0 || (data == nullptr && len > 0)) {
        return nullptr;
    }
    vornik::MD5Context context;
    vornik::MD5Init(&context);
    vornik::MD5Update(&context, data, static_cast<std::size_t>(len));
    return vornik::MD5End(&context, out);
}

extern "C" void byteReverse(uint8_t* buf, unsigned words) {
    if constexpr (std::endian::native == std::endian::little) {
        return;  // the words are already in host order
    }
    for (unsigned i = 0; i < words; ++i, buf += 4) {
        const std::uint32_t word = vornik::MD5LoadLittleEndian(buf);
        std::memcpy(buf, &word, sizeof word);
    }
}
