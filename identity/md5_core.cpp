/*
 * Computes MD5 digests over input that arrives in pieces. MD5Init must come first, MD5Update may
 * follow as often as needed, and MD5Final or MD5End closes the message. The context carries the
 * four state words, the message length in bits and the bytes of an incomplete block; the fill
 * level of that buffer is not stored but derived from the length. MD5Transform does the mixing, on
 * the buffer or directly on the caller's memory. Finishing does not reset the context, so another
 * message needs MD5Init again.
 */
#include "md5_core.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "vornik/md5.h"

namespace vornik {
namespace {

// One step of each round: a = b + ((a + f(b, c, d) + x[k] + T[i]) <<< s), with the message word
// and the sine constant already summed in `wordPlusConstant`. Each round function is written so
// that the part that does not need the newest word `b` is computed first, which keeps the chain
// of dependent operations from step to step short.

// F = (b & c) | (~b & d), written as a selection: d ^ (b & (c ^ d)).
inline void stepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t wordPlusConstant, int shift) {
    // Each bit of b selects between c and d: with b = 1100, c = 1010 and d = 0110, c ^ d is 1100,
    // masking with b leaves 1100, and d ^ 1100 gives 1010.
    a = b + std::rotl(a + wordPlusConstant + (d ^ (b & (c ^ d))), shift);
}

// G = (b & d) | (c & ~d); the two terms share no bits, so the | is an addition.
inline void stepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t wordPlusConstant, int shift) {
    // Here d selects between b and c. With b = 1100, c = 1010 and d = 0110 the terms are 1000 and
    // 0100, so adding them gives 1100 without a carry.
    a = b + std::rotl(a + wordPlusConstant + (c & ~d) + (b & d), shift);
}

// H = b ^ c ^ d.
inline void stepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t wordPlusConstant, int shift) {
    a = b + std::rotl(a + wordPlusConstant + (b ^ (c ^ d)), shift);
}

// I = c ^ (b | ~d).
inline void stepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  std::uint32_t wordPlusConstant, int shift) {
    a = b + std::rotl(a + wordPlusConstant + (c ^ (b | ~d)), shift);
}

// Shifting makes the result independent of the host's byte order and of alignment: 0x67452301 is
// stored as 01 23 45 67.
void storeLittleEndian(std::uint8_t* bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
}

}  // namespace

// Sets the start values that RFC 1321 prescribes. The buffer needs no clearing, because a bit
// count of 0 marks all of it as unused.
void MD5Init(MD5Context* context) {
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
    context->bitCount = 0;
}

// Reads 64 * blockCount bytes, at any alignment, and carries the state from block to block in
// local variables. With a count of 0 the state is written back unchanged, which MD5Update relies
// on.
void MD5Transform(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t blockCount) {
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];
    for (; blockCount > 0; --blockCount, blocks += kMD5BlockSize) {
        // The words are decoded up front because the later rounds read them in a different order.
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = MD5LoadLittleEndian(blocks + 4 * i);
        }
        const std::uint32_t startA = a;
        const std::uint32_t startB = b;
        const std::uint32_t startC = c;
        const std::uint32_t startD = d;

        // Round 1.
        stepF(a, b, c, d, x[0] + 0xd76aa478u, 7);
        // The four variables trade places: the one just updated serves as the next step's b, and
        // after four steps the roles repeat. All sums wrap modulo 2^32, as the algorithm requires.
        stepF(d, a, b, c, x[1] + 0xe8c7b756u, 12);
        stepF(c, d, a, b, x[2] + 0x242070dbu, 17);
        stepF(b, c, d, a, x[3] + 0xc1bdceeeu, 22);
        stepF(a, b, c, d, x[4] + 0xf57c0fafu, 7);
        stepF(d, a, b, c, x[5] + 0x4787c62au, 12);
        stepF(c, d, a, b, x[6] + 0xa8304613u, 17);
        stepF(b, c, d, a, x[7] + 0xfd469501u, 22);
        stepF(a, b, c, d, x[8] + 0x698098d8u, 7);
        stepF(d, a, b, c, x[9] + 0x8b44f7afu, 12);
        stepF(c, d, a, b, x[10] + 0xffff5bb1u, 17);
        stepF(b, c, d, a, x[11] + 0x895cd7beu, 22);
        stepF(a, b, c, d, x[12] + 0x6b901122u, 7);
        stepF(d, a, b, c, x[13] + 0xfd987193u, 12);
        stepF(c, d, a, b, x[14] + 0xa679438eu, 17);
        stepF(b, c, d, a, x[15] + 0x49b40821u, 22);
        // Round 2.
        stepG(a, b, c, d, x[1] + 0xf61e2562u, 5);
        // Step k of this round, counted from 0, reads word (5k + 1) mod 16; k = 3 gives 16 mod 16
        // = 0.
        stepG(d, a, b, c, x[6] + 0xc040b340u, 9);
        stepG(c, d, a, b, x[11] + 0x265e5a51u, 14);
        stepG(b, c, d, a, x[0] + 0xe9b6c7aau, 20);
        stepG(a, b, c, d, x[5] + 0xd62f105du, 5);
        stepG(d, a, b, c, x[10] + 0x02441453u, 9);
        stepG(c, d, a, b, x[15] + 0xd8a1e681u, 14);
        stepG(b, c, d, a, x[4] + 0xe7d3fbc8u, 20);
        stepG(a, b, c, d, x[9] + 0x21e1cde6u, 5);
        stepG(d, a, b, c, x[14] + 0xc33707d6u, 9);
        stepG(c, d, a, b, x[3] + 0xf4d50d87u, 14);
        stepG(b, c, d, a, x[8] + 0x455a14edu, 20);
        stepG(a, b, c, d, x[13] + 0xa9e3e905u, 5);
        stepG(d, a, b, c, x[2] + 0xfcefa3f8u, 9);
        stepG(c, d, a, b, x[7] + 0x676f02d9u, 14);
        stepG(b, c, d, a, x[12] + 0x8d2a4c8au, 20);
        // Round 3.
        stepH(a, b, c, d, x[5] + 0xfffa3942u, 4);
        // Step k reads word (3k + 5) mod 16; k = 4 gives 17 mod 16 = 1.
        stepH(d, a, b, c, x[8] + 0x8771f681u, 11);
        stepH(c, d, a, b, x[11] + 0x6d9d6122u, 16);
        stepH(b, c, d, a, x[14] + 0xfde5380cu, 23);
        stepH(a, b, c, d, x[1] + 0xa4beea44u, 4);
        stepH(d, a, b, c, x[4] + 0x4bdecfa9u, 11);
        stepH(c, d, a, b, x[7] + 0xf6bb4b60u, 16);
        stepH(b, c, d, a, x[10] + 0xbebfbc70u, 23);
        stepH(a, b, c, d, x[13] + 0x289b7ec6u, 4);
        stepH(d, a, b, c, x[0] + 0xeaa127fau, 11);
        stepH(c, d, a, b, x[3] + 0xd4ef3085u, 16);
        stepH(b, c, d, a, x[6] + 0x04881d05u, 23);
        stepH(a, b, c, d, x[9] + 0xd9d4d039u, 4);
        stepH(d, a, b, c, x[12] + 0xe6db99e5u, 11);
        stepH(c, d, a, b, x[15] + 0x1fa27cf8u, 16);
        stepH(b, c, d, a, x[2] + 0xc4ac5665u, 23);
        // Round 4.
        stepI(a, b, c, d, x[0] + 0xf4292244u, 6);
        // Step k reads word 7k mod 16; k = 3 gives 21 mod 16 = 5.
        stepI(d, a, b, c, x[7] + 0x432aff97u, 10);
        stepI(c, d, a, b, x[14] + 0xab9423a7u, 15);
        stepI(b, c, d, a, x[5] + 0xfc93a039u, 21);
        stepI(a, b, c, d, x[12] + 0x655b59c3u, 6);
        stepI(d, a, b, c, x[3] + 0x8f0ccc92u, 10);
        stepI(c, d, a, b, x[10] + 0xffeff47du, 15);
        stepI(b, c, d, a, x[1] + 0x85845dd1u, 21);
        stepI(a, b, c, d, x[8] + 0x6fa87e4fu, 6);
        stepI(d, a, b, c, x[15] + 0xfe2ce6e0u, 10);
        stepI(c, d, a, b, x[6] + 0xa3014314u, 15);
        stepI(b, c, d, a, x[13] + 0x4e0811a1u, 21);
        stepI(a, b, c, d, x[4] + 0xf7537e82u, 6);
        stepI(d, a, b, c, x[11] + 0xbd3af235u, 10);
        stepI(c, d, a, b, x[2] + 0x2ad7d2bbu, 15);
        stepI(b, c, d, a, x[9] + 0xeb86d391u, 21);

        // Adding the values from before the block keeps the 64 steps, which could be undone one by
        // one, from being reversible as a whole.
        a += startA;
        b += startB;
        c += startC;
        d += startD;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

// On return the buffer holds the message bytes behind the last whole block, at most 63 of them. A
// length beyond 2^64 bits wraps, as RFC 1321 allows.
void MD5Update(MD5Context* context, const void* data, std::size_t length) {
    if (length == 0) {
        return;  // also spares the empty message's null pointer from memcpy
    }
    const auto* input = static_cast<const std::uint8_t*>(data);
    // Has to be taken before the count grows: 560 bits are 70 bytes, so 6 bytes are waiting in the
    // buffer.
    const std::size_t buffered = (context->bitCount >> 3) % kMD5BlockSize;
    context->bitCount += static_cast<std::uint64_t>(length) << 3;

    if (buffered > 0) {
        // With 60 bytes buffered and 10 arriving, 4 complete the block, which is digested, and the
        // other 6 end up at the start of the buffer.
        const std::size_t missing = kMD5BlockSize - buffered;
        if (length < missing) {
            std::memcpy(context->buffer + buffered, input, length);
            return;
        }
        std::memcpy(context->buffer + buffered, input, missing);
        MD5Transform(context->state, context->buffer, 1);
        input += missing;
        length -= missing;
    }
    // Whole blocks are digested straight from the caller's memory.
    const std::size_t wholeBlocks = length / kMD5BlockSize;
    MD5Transform(context->state, input, wholeBlocks);
    input += wholeBlocks * kMD5BlockSize;
    length -= wholeBlocks * kMD5BlockSize;
    std::memcpy(context->buffer, input, length);
}

void MD5Final(std::uint8_t digest[kMD5DigestSize], MD5Context* context) {
    constexpr std::size_t kLengthOffset = kMD5BlockSize - 8;
    // The padding is written straight into the buffer instead of going through MD5Update, so this
    // count covers the message alone.
    const std::uint64_t bitCount = context->bitCount;
    std::size_t buffered = (bitCount >> 3) % kMD5BlockSize;

    // Padding: one 0x80 byte, zeros up to 8 bytes before a block end, then the bit count.
    context->buffer[buffered++] = 0x80;
    // The length field takes the last 8 bytes of a block. After 55 buffered bytes the 0x80 brings
    // the fill to 56 and the length still fits; after 56 it is 57, so this block is closed with
    // zeros and another one carries the length.
    if (buffered > kLengthOffset) {
        std::memset(context->buffer + buffered, 0, kMD5BlockSize - buffered);
        MD5Transform(context->state, context->buffer, 1);
        buffered = 0;
    }
    std::memset(context->buffer + buffered, 0, kLengthOffset - buffered);
    // The low half of the count comes first, which makes the eight bytes one little-endian 64-bit
    // number.
    storeLittleEndian(context->buffer + kLengthOffset, static_cast<std::uint32_t>(bitCount));
    storeLittleEndian(context->buffer + kLengthOffset + 4,
                      static_cast<std::uint32_t>(bitCount >> 32));
    MD5Transform(context->state, context->buffer, 1);

    for (int i = 0; i < 4; ++i) {
        storeLittleEndian(digest + 4 * i, context->state[i]);
    }
}

char* MD5End(MD5Context* context, char* out) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::uint8_t digest[kMD5DigestSize];
    // The digest is finished before any allocation, so the context is used up even when null is
    // returned.
    MD5Final(digest, context);
    if (out == nullptr) {
        out = static_cast<char*>(std::malloc(VORNIK_MD5_TEXT_SIZE));
        if (out == nullptr) {
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < kMD5DigestSize; ++i) {
        // High half first: the byte 0xd4 becomes "d4".
        out[2 * i] = kHexDigits[digest[i] >> 4];
        out[2 * i + 1] = kHexDigits[digest[i] & 0x0f];
    }
    out[2 * kMD5DigestSize] = '\0';
    return out;
}

}  // namespace vornik
