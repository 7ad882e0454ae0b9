/*
 * Compares the library's MD5 functions for memory and for files with the known digests of RFC 1321
 * and with OpenSSL. patternBytes supplies the content and referenceDigest the expected text; the
 * file tests write that content to a volume of a simulated machine and pass its Windows path. Both
 * functions are held to one contract: a given buffer is filled and returned, a null buffer yields
 * text that the caller frees, and a failure returns null. A last test covers byteReverse.
 */
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "kestro_test/temporary_machine.h"
#include "vornik/md5.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;

// The library reads files in 64 KiB chunks; sizes around that exercise the chunk seams.
constexpr std::size_t kReadChunkSize = 64 * 1024;

// Digest text computed by OpenSSL, the independent reference.
std::string referenceDigest(const std::vector<unsigned char>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_md5(), nullptr) != 1) {
        // ASSERT macros work only in functions returning void, so the failure is recorded here and
        // an empty string returned, which equals no real digest.
        ADD_FAILURE() << "OpenSSL cannot digest";
        return {};
    }
    std::string text;
    for (unsigned int i = 0; i < digestLength; ++i) {
        static constexpr char kHexDigits[] = "0123456789abcdef";
        // The high half of the byte comes first: 0xd4 becomes "d4".
        text += kHexDigits[digest[i] >> 4];
        text += kHexDigits[digest[i] & 0x0f];
    }
    return text;
}

// Bytes of every value in an order without short repeats, so that a misplaced byte or block
// changes the digest.
std::vector<unsigned char> patternBytes(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::uint32_t state = 0x2545f491u;
    for (auto& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same bytes on
        // each run. The top byte is used because the low byte of such a generator repeats after at
        // most 256 steps.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

std::string digestOfData(const std::vector<unsigned char>& bytes) {
    char text[VORNIK_MD5_TEXT_SIZE];
    const char* result = lutil_md5_data(bytes.data(), static_cast<int>(bytes.size()), text);
    EXPECT_EQ(result, text);
    // Copies the text, since the buffer ends with this function. Null becomes an empty string
    // because std::string must not be built from a null pointer.
    return result == nullptr ? std::string() : std::string(result);
}

void writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // Binary mode stores the bytes unchanged. The stream closes on return, before the library
    // opens the file.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.good());
}

struct KnownDigest {
    // Ends at its first zero byte, so a message with embedded zeros cannot be given this way.
    const char* message;
    const char* digest;
};

class Rfc1321SuiteTest : public ::testing::TestWithParam<KnownDigest> {};

TEST_P(Rfc1321SuiteTest, DataDigestIsTheLowerCaseTextOfTheSuite) {
    char text[VORNIK_MD5_TEXT_SIZE];
    const std::string message = GetParam().message;
    // Compares addresses, not text: the function must return the very buffer it was given. If it
    // returns null, the test ends before the uninitialized buffer is read.
    ASSERT_EQ(lutil_md5_data(message.data(), static_cast<int>(message.size()), text), text);
    EXPECT_STREQ(text, GetParam().digest);
}

// The 62-byte message fits one block, but its padding needs a second; the 80-byte message itself
// spans two.
INSTANTIATE_TEST_SUITE_P(
    Messages, Rfc1321SuiteTest,
    ::testing::Values(KnownDigest{"", "d41d8cd98f00b204e9800998ecf8427e"},
                      KnownDigest{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      KnownDigest{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      KnownDigest{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      KnownDigest{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      KnownDigest{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                  "d174ab98d277d9f5a5611c2c9f419d9f"},
                      KnownDigest{
                          "1234567890123456789012345678901234567890123456789012345678901234567890"
                          "1234567890",
                          "57edf4a22be3c955ac49da2e2107b67a"}));

// Lengths where the padding and the 64-byte blocks meet: the bit count still fits after 55
// bytes, needs a second block from 56 on, and 64/65 fill a block exactly or spill over.
class BlockBoundaryTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BlockBoundaryTest, DataDigestMatchesOpenSsl) {
    const auto bytes = patternBytes(GetParam());
    EXPECT_EQ(digestOfData(bytes), referenceDigest(bytes));
}

// 119 and 120 repeat the edge of 55 and 56 one block later (64 + 55, 64 + 56), and 127 to 129
// surround the end of the second block.
INSTANTIATE_TEST_SUITE_P(Lengths, BlockBoundaryTest,
                         ::testing::Values(1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000,
                                           kReadChunkSize + 1));

// The library takes Windows paths: the files lie on a volume of the machine at drive E:.
class Md5FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& machine = machine_.builder().add(km::Shape::UsbStick, {.drive = "E:"}).save();
        // The stick is the one device plugged, so the first volume is the one on E:.
        volume_ = machine.volumeFolder(machine.volumes().front());
    }

    // Writes `bytes` as `name` on the volume and returns its Windows path.
    std::string putOnVolume(const char* name, const std::vector<unsigned char>& bytes) {
        // Written through the host folder, while the library gets the same file under its drive
        // letter.
        writeFile(volume_ / name, bytes);
        return std::string("E:\\") + name;
    }

    // Has to live as long as the test, because volume_ is a folder of this machine.
    kestro::test::TemporaryMachine machine_;
    fs::path volume_;
};

// Files read in several chunks, ending on a chunk seam or inside a chunk, and the empty file.
class FileDigestTest : public Md5FileTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FileDigestTest, FileDigestMatchesOpenSsl) {
    const auto bytes = patternBytes(GetParam());
    const std::string path = putOnVolume("content.bin", bytes);
    char text[VORNIK_MD5_TEXT_SIZE];
    ASSERT_EQ(lutil_md5_file(path.c_str(), text), text);
    EXPECT_EQ(std::string(text), referenceDigest(bytes));
}

// One chunk of 65536 bytes ends on a seam; the two largest sizes leave 17 and 63 bytes after their
// last full chunk, the latter one short of an MD5 block. Size 0 must give the digest of the empty
// message, not null.
INSTANTIATE_TEST_SUITE_P(Sizes, FileDigestTest,
                         ::testing::Values(0, 4096, kReadChunkSize, 3 * kReadChunkSize + 17,
                                           4 * kReadChunkSize + 63));

// A Windows text-mode read would turn 0x0d 0x0a into 0x0a and take 0x1a as the end of the file,
// losing the 0x41 behind it. The digest would then differ from that of the four stored bytes.
TEST_F(Md5FileTest, LineEndAndEndOfFileBytesAreDigestedAsStored) {
    const std::vector<unsigned char> bytes = {0x0d, 0x0a, 0x1a, 0x41};
    const std::string path = putOnVolume("text-like.bin", bytes);
    char text[VORNIK_MD5_TEXT_SIZE];
    ASSERT_EQ(lutil_md5_file(path.c_str(), text), text);
    EXPECT_EQ(std::string(text), digestOfData(bytes));
    EXPECT_EQ(std::string(text), referenceDigest(bytes));
}

// Every spelling of a Windows path names the same file.
TEST_F(Md5FileTest, ForwardSlashesAndTheLongPathPrefixNameTheSameFile) {
    putOnVolume("abc.txt", {'a', 'b', 'c'});
    for (const char* path : {"E:/abc.txt", "\\\\?\\E:\\abc.txt"}) {
        char text[VORNIK_MD5_TEXT_SIZE];
        ASSERT_EQ(lutil_md5_file(path, text), text) << path;
        EXPECT_STREQ(text, "900150983cd24fb0d6963f7d28e17f72") << path;
    }
}

TEST_F(Md5FileTest, MissingFileGivesNullAndLeavesTheBufferAlone) {
    char text[VORNIK_MD5_TEXT_SIZE] = "untouched";
    // The first path lacks the file on an existing volume, the second lacks the volume. The buffer
    // is not reset between them, so the check after the loop covers both.
    for (const char* path : {"E:\\absent.bin", "Q:\\absent.bin"}) {
        EXPECT_EQ(lutil_md5_file(path, text), nullptr) << path;
        EXPECT_EQ(lutil_md5_file(path, nullptr), nullptr) << path;
    }
    EXPECT_STREQ(text, "untouched");
}

TEST_F(Md5FileTest, ReadFailureGivesNullAndKeepsTheReadError) {
    // A folder opens as a stream here but every read of it fails.
    errno = 0;
    EXPECT_EQ(lutil_md5_file("E:\\", nullptr), nullptr);
    // Whatever the function does after the failed read must leave errno as the read set it.
    EXPECT_EQ(errno, EISDIR);
}

TEST_F(Md5FileTest, WithoutABufferReturnsTextTheCallerFrees) {
    const std::string path = putOnVolume("abc.txt", {'a', 'b', 'c'});
    char* text = lutil_md5_file(path.c_str(), nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "900150983cd24fb0d6963f7d28e17f72");
    // The text must come from the malloc family for std::free to be valid.
    std::free(text);
}

TEST(Md5DataTest, WithoutABufferReturnsTextTheCallerFrees) {
    char* text = lutil_md5_data("abc", 3, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "900150983cd24fb0d6963f7d28e17f72");
    std::free(text);
}

// The length is a signed int, so a negative value can arrive; converted to an unsigned size, -1
// would become a huge count.
TEST(Md5DataTest, NegativeLengthIsRefused) {
    char text[VORNIK_MD5_TEXT_SIZE] = "untouched";
    EXPECT_EQ(lutil_md5_data("abc", -1, text), nullptr);
    EXPECT_EQ(lutil_md5_data("abc", -1, nullptr), nullptr);
    EXPECT_STREQ(text, "untouched");
}

TEST(Md5DataTest, NullDataIsTheEmptyMessageOnlyWhenTheLengthIsZero) {
    char text[VORNIK_MD5_TEXT_SIZE];
    ASSERT_EQ(lutil_md5_data(nullptr, 0, text), text);
    EXPECT_STREQ(text, "d41d8cd98f00b204e9800998ecf8427e");
    // With a length above zero there would be bytes to read, so null is refused instead of being
    // taken as empty.
    EXPECT_EQ(lutil_md5_data(nullptr, 16, text), nullptr);
}

TEST(ByteReverseTest, LittleEndianWordsReadInHostOrder) {
    std::uint8_t bytes[8] = {0x01, 0x02, 0x03, 0x04, 0xa0, 0xb0, 0xc0, 0xd0};
    // The count is in 32-bit words, so 2 covers all eight bytes. A little-endian host already
    // reads 01 02 03 04 as 0x04030201; a big-endian one needs the bytes swapped.
    byteReverse(bytes, 2);
    std::uint32_t words[2];
    // Copying avoids reading the byte array through a word pointer, which alignment and aliasing
    // rules forbid.
    std::memcpy(words, bytes, sizeof words);
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0xd0c0b0a0u);
}

}  // namespace
