/*
 * Checks the two in-place steps that clean a serial: process_str handles blanks and returns the
 * new length, which lower_to_upper then takes as its limit.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "vornik/serial_cleanup.h"

namespace {

struct CleanupCase {
    const char* raw;
    const char* cleaned;
};

class ProcessStrTest : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(ProcessStrTest, BlanksBecomeUnderscoresOrCutTheText) {
    char text[64] = {};
    std::strcpy(text, GetParam().raw);
    const int length = process_str(text, static_cast<int>(std::strlen(text)));
    EXPECT_STREQ(text, GetParam().cleaned);
    EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().cleaned)));
}

// A blank in first place stays, later ones become underscores and trailing ones are cut, so " "
// remains " " and "  two" gives " _two".
INSTANTIATE_TEST_SUITE_P(
    Serials, ProcessStrTest,
    ::testing::Values(CleanupCase{"ab 12  x ", "ab_12__x"}, CleanupCase{" lead", " lead"},
                      CleanupCase{"  two", " _two"}, CleanupCase{"plain", "plain"},
                      CleanupCase{"tail   ", "tail"}, CleanupCase{"a", "a"}, CleanupCase{"", ""},
                      CleanupCase{" ", " "}));

TEST(LowerToUpperTest, OnlyAsciiLettersWithinTheLengthChange) {
    char text[] = "ab_12-xz\xe4q";
    // The ninth character is the byte 0xe4, which is no ASCII letter and stays; 'q' lies beyond
    // the length.
    EXPECT_EQ(lower_to_upper(text, 9), 9);
    EXPECT_STREQ(text, "AB_12-XZ\xe4q");
}

TEST(SerialCleanupTest, BothStepsTurnTheMixedSerialIntoItsCleanForm) {
    char text[32] = "ab 12  x ";
    const int length = process_str(text, static_cast<int>(std::strlen(text)));
    lower_to_upper(text, length);
    EXPECT_STREQ(text, "AB_12__X");
}

}  // namespace
