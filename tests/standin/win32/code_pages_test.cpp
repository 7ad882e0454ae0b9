// Code-page conversions as Windows performs them (the ANSI code page of this host is UTF-8).
#include <windows.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"

namespace km = kestro::machine;

namespace {

// Exercises the text conversions between UTF-16 and UTF-8 and the lookup of the current directory,
// as programs call them through the Windows functions. The conversion tables follow the usual two
// steps: a call without a buffer tells the size, and a second call fills a buffer of exactly that
// size. Refused calls must return 0 and leave a matching last error. The directory tests move the
// working directory of the whole process, so their fixture puts it back afterwards.
struct ToMultiByteCase {
    const char* name;
    std::wstring units;  // UTF-16 units, one per WCHAR
    int count;           // cchWideChar
    std::string expected;
};

void PrintTo(const ToMultiByteCase& c, std::ostream* os) {
    *os << c.name;
}

class WideCharToMultiByteTest : public ::testing::TestWithParam<ToMultiByteCase> {};

TEST_P(WideCharToMultiByteTest, SizeQueryThenConversion) {
    const ToMultiByteCase& c = GetParam();
    const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, c.units.c_str(), c.count,
                                           nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(needed, static_cast<int>(c.expected.size()));
    // Filled with 'x' so that a byte the conversion leaves unwritten shows up in the comparison.
    std::string out(static_cast<size_t>(needed), 'x');
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, c.units.c_str(), c.count,
                                  out.data(), needed, nullptr, nullptr),
              needed);
    EXPECT_EQ(out, c.expected);
}

// A count of -1 takes the text up to and including its NUL, so "KS01" gives 5 bytes; the expected
// string needs its length spelled out to keep that NUL. The pair D83D DE00 is the one character
// U+1F600 and gives four bytes, while a lone half becomes U+FFFD, the bytes EF BF BD. The literal
// is split before "A" because A would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, WideCharToMultiByteTest,
    ::testing::Values(
        ToMultiByteCase{"Counted", L"KS01", 4, "KS01"},
        ToMultiByteCase{"MinusOneCountsTheNul", L"KS01", -1, std::string("KS01\0", 5)},
        ToMultiByteCase{"CountStopsBeforeTheEnd", L"KS01", 2, "KS"},
        ToMultiByteCase{"TwoByteCharacter", L"\u00fc", 1, "\xc3\xbc"},
        ToMultiByteCase{"SurrogatePair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, 2,
                        "\xf0\x9f\x98\x80"},
        ToMultiByteCase{"LoneSurrogate", std::wstring{wchar_t(0xD83D), L'A'}, 2,
                        "\xef\xbf\xbd"
                        "A"}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    UINT codePage;
    DWORD flags;
    int count;
    int outSize;
    DWORD error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedConversionTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedConversionTest, FailsWithTheErrorWindowsGives) {
    // Holds two bytes, so outSize in the table must not exceed 2. An outSize of 0 passes a null
    // buffer and makes the call a size query.
    char out[2];
    // Clears the last error so that one left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(GetParam().codePage, GetParam().flags, L"KS01", GetParam().count,
                                  GetParam().outSize ? out : nullptr, GetParam().outSize, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), GetParam().error);
}

// "KS01" needs 4 bytes and gets 2 in the first row. The flag refused with CP_UTF8 is accepted with
// CP_ACP in the table above, although both convert to UTF-8 here. A count of 0 is an error, not an
// empty result.
INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedConversionTest,
    ::testing::Values(RefusedCase{"BufferTooSmall", CP_ACP, 0, 4, 2, ERROR_INSUFFICIENT_BUFFER},
                      RefusedCase{"NoBestFitWithUtf8", CP_UTF8, WC_NO_BEST_FIT_CHARS, 4, 0,
                                  ERROR_INVALID_FLAGS},
                      RefusedCase{"EmptyInput", CP_ACP, 0, 0, 0, ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return info.param.name; });

TEST(MultiByteToWideCharTest, GivesUtf16UnitsThatConvertBack) {
    const char text[] =
        "Gr\xc3\xbc\xc3\x9f"
        "e \xf0\x9f\x98\x80";
    // The size counts UTF-16 units, not bytes: the 13 bytes of the text, NUL included, become 9
    // units.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    ASSERT_EQ(units, 9);  // six characters, a surrogate pair and the NUL
    std::wstring wide(static_cast<size_t>(units), L'\0');
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), units), units);
    EXPECT_EQ(wide[6], wchar_t(0xD83D));
    EXPECT_EQ(wide[7], wchar_t(0xDE00));

    char back[sizeof text];
    ASSERT_EQ(
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, back, sizeof back, nullptr, nullptr),
        static_cast<int>(sizeof text));
    EXPECT_STREQ(back, text);
}

class CurrentDirectoryTest : public ::testing::Test {
  protected:
    // Runs before machine_ is destroyed, so the process has left the machine's folder by then.
    void TearDown() override { std::filesystem::current_path(previous_); }

    kestro::test::TemporaryMachine machine_;
    std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(CurrentDirectoryTest, FolderInsideAVolumeIsAPathOnItsDrive) {
    const km::Machine& built = machine_.builder().add(km::Shape::Kestro, {.drive = "E:"}).save();
    const auto folder = built.volumeFolder(built.volumes().front()) / "Setup";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    char buffer[MAX_PATH];
    // On success the result leaves out the NUL: "E:\Setup" has 8 characters.
    ASSERT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 8u);
    EXPECT_STREQ(buffer, "E:\\Setup");
    // Too small a buffer: the size needed, its NUL included.
    EXPECT_EQ(GetCurrentDirectoryA(4, buffer), 9u);
}

TEST_F(CurrentDirectoryTest, FolderOutsideEveryDriveHasNoWindowsForm) {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
