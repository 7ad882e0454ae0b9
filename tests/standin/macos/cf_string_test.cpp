// What CFString does with encodings, lengths and caller buffers.
#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks how CFString counts length, decodes C strings and writes them back into caller buffers.
// Two tables drive the parameterized suites: one compares UTF-16 lengths, the other decodes bytes
// in a stated encoding and reads the result back as UTF-8, where a null expectation means that
// creation must fail. The plain tests cover MacRoman output, characters an encoding lacks, buffer
// sizes and equality. A string made by a Create call belongs to the test, which releases it after
// its last use; CFSTR constants are not released.
struct LengthCase {
    const char* name;
    const char* utf8;
    CFIndex utf16Units;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. A failing case then prints its name instead of raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class CFStringLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CFStringLengthTest, CountsUtf16Units) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, GetParam().utf8, kCFStringEncodingUTF8);
    // CFStringGetLength and CFRelease need a real string, so a failed creation has to end the test
    // here.
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringGetLength(string), GetParam().utf16Units);
    CFRelease(string);
}

// Lengths follow UTF-16, not bytes: the five bytes of TwoByteForm give 3 units, and the last case
// gives 1 for the letter plus 2 for a surrogate pair, 3 in all. The lambda turns each name into
// part of the test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Texts, CFStringLengthTest,
    ::testing::Values(LengthCase{"Empty", "", 0}, LengthCase{"Ascii", "KS0001", 6},
                      LengthCase{"TwoByteForm", "\xc3\xa9t\xc3\xa9", 3},
                      LengthCase{"ThreeByteForm", "\xe5\xba\x8f", 1},
                      LengthCase{"OutsideTheBasicPlaneCountsTwo", "a\xf0\x9f\x98\x80", 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
    const char* name;
    const char* bytes;
    CFStringEncoding encoding;
    const char* utf8;  // null: the bytes are not valid in the encoding
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class CFStringDecodeTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CFStringDecodeTest, CreatesFromBytesValidInTheEncodingOnly) {
    const EncodingCase& c = GetParam();
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, c.bytes, c.encoding);
    // A rejected input yields null, which leaves nothing to convert or release.
    if (c.utf8 == nullptr) {
        EXPECT_EQ(string, nullptr);
        return;
    }
    ASSERT_NE(string, nullptr);
    char buffer[64];
    ASSERT_TRUE(CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, c.utf8);
    CFRelease(string);
}

// The three bad UTF-8 inputs fail for different reasons: a lead byte without its continuation, a
// two-byte form of a character that fits in one, and a surrogate code point. Byte 0x8E appears
// twice to show that the encoding argument decides: ASCII stops at 0x7F, while MacRoman reads it
// as e-acute.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CFStringDecodeTest,
    ::testing::Values(
        EncodingCase{"Utf8", "\xc3\xa9", kCFStringEncodingUTF8, "\xc3\xa9"},
        EncodingCase{"BrokenUtf8", "\xc3", kCFStringEncodingUTF8, nullptr},
        EncodingCase{"OverlongUtf8", "\xc0\xaf", kCFStringEncodingUTF8, nullptr},
        EncodingCase{"EncodedSurrogate", "\xed\xa0\x80", kCFStringEncodingUTF8, nullptr},
        EncodingCase{"Ascii", "USB", kCFStringEncodingASCII, "USB"},
        EncodingCase{"HighByteIsNoAscii", "\x8e", kCFStringEncodingASCII, nullptr},
        EncodingCase{"MacRomanEAcute", "\x8e", kCFStringEncodingMacRoman, "\xc3\xa9"},
        EncodingCase{"MacRomanEuro", "\xdb", kCFStringEncodingMacRoman, "\xe2\x82\xac"},
        EncodingCase{"MacRomanCaron", "\xff", kCFStringEncodingMacRoman, "\xcb\x87"},
        EncodingCase{"UnknownEncoding", "x", 0x7777, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CFStringTest, SystemEncodingOfAWesternSystemIsMacRoman) {
    // The cast gives both sides the same unsigned type, as the constant itself is an enumerator.
    EXPECT_EQ(CFStringGetSystemEncoding(),
              static_cast<CFStringEncoding>(kCFStringEncodingMacRoman));
}

TEST(CFStringTest, MacRomanOutputTurnsEveryCharacterIntoOneByte) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, "\xc3\xa9t\xc3\xa9", kCFStringEncodingUTF8);
    char buffer[8];
    ASSERT_TRUE(CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    EXPECT_STREQ(buffer, "\x8et\x8e");
    CFRelease(string);
}

TEST(CFStringTest, CharacterWithoutAFormInTheEncodingFailsTheConversion) {
    CFStringRef string =
        CFStringCreateWithCString(kCFAllocatorDefault, "a\xe5\xba\x8f", kCFStringEncodingUTF8);
    char buffer[16];
    // One character without a form fails the whole call, even though the leading letter would fit.
    // The UTF-8 call succeeds with the same buffer, so size is not the reason.
    EXPECT_FALSE(CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    EXPECT_FALSE(CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingASCII));
    EXPECT_TRUE(CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8));
    CFRelease(string);
}

// The buffer must hold the text and its NUL; one byte short fails and writes nothing past it.
TEST(CFStringTest, BufferMustHoldTheTextAndItsTerminator) {
    CFStringRef string = CFSTR("disk2s1");
    char buffer[16];
    // The filler makes a stray write visible. With size 7 the text fits but its NUL does not, and
    // index 7 is the first byte outside the stated size; the bytes before it are not checked.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(CFStringGetCString(string, buffer, 7, kCFStringEncodingUTF8));
    EXPECT_EQ(buffer[7], '#');
    EXPECT_TRUE(CFStringGetCString(string, buffer, 8, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "disk2s1");
    EXPECT_FALSE(CFStringGetCString(string, buffer, 0, kCFStringEncodingUTF8));
}

// CFEqual compares contents, not pointers, and it is case-sensitive: only the N differs in the
// second comparison.
TEST(CFStringTest, EqualTextsAreEqualWhereverTheyCameFrom) {
    CFStringRef created =
        CFStringCreateWithCString(kCFAllocatorDefault, "BSD Name", kCFStringEncodingMacRoman);
    EXPECT_TRUE(CFEqual(created, CFSTR("BSD Name")));
    EXPECT_FALSE(CFEqual(created, CFSTR("BSD name")));
    CFRelease(created);
}

}  // namespace
