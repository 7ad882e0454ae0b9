// The MD5 message digest (RFC 1321) behind the library's exported MD5 helpers. Internal: none of
// these names leaves the library.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vornik {

inline constexpr std::size_t kMD5BlockSize = 64;
inline constexpr std::size_t kMD5DigestSize = 16;

struct MD5Context {
    std::uint32_t state[4];
    std::uint64_t bitCount;              // message length so far, in bits
    std::uint8_t buffer[kMD5BlockSize];  // the partial block waiting for more input
};

// The functions stay inside whatever links them; the context is a plain type that a caller's
// own classes hold, so it keeps the default visibility.
#if !defined(_WIN32)
#pragma GCC visibility push(hidden)
#endif

void MD5Init(MD5Context* context);

// Adds `length` bytes to the message.
void MD5Update(MD5Context* context, const void* data, std::size_t length);

// Pads the message and writes its digest.
void MD5Final(std::uint8_t digest[kMD5DigestSize], MD5Context* context);

// Runs the compression function over `blockCount` consecutive 64-byte blocks.
void MD5Transform(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t blockCount);

// Finishes the digest and writes it as 32 lower-case hexadecimal digits and a NUL into `out`, or
// into a new buffer of 33 bytes (released with free()) when `out` is null. Null when that buffer
// cannot be allocated.
char* MD5End(MD5Context* context, char* out);

// Reads the 32-bit little-endian word at `bytes` (any alignment) in host order; a plain load on
// little-endian hosts.
inline std::uint32_t MD5LoadLittleEndian(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = (word >> 24) | ((word >> 8) & 0xff00u) | ((word << 8) & 0xff0000u) | (word << 24);
    }
    return word;
}

#if !defined(_WIN32)
#pragma GCC visibility pop
#endif

}  // namespace vornik
