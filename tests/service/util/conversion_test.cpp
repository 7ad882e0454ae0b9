/*
 * Checks the byte-order conversions against fixed byte patterns and the version comparison against
 * a table of version pairs. Values with the high bit set appear in both, to catch signed
 * arithmetic.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "util/zd_util.h"

namespace {

TEST(UtilByteOrder, BigEndianPutsTheHighByteFirst) {
    uint8_t bytes[4] = {};
    zd_Util_ConvertIntToBytesBigEndian(0x12345678u, bytes);
    // The extra parentheses keep the commas in the template arguments and braces from splitting
    // the macro's arguments.
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(zd_Util_ConvertBytesBigEndianToUnsignedInt(bytes), 0x12345678u);

    zd_Util_ConvertShortToBytesBigEndian(0xABCD, bytes);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[1], 0xCD);
    EXPECT_EQ(zd_Util_ConvertBytesBigEndianToUnsignedShort(bytes), 0xABCD);
}

TEST(UtilByteOrder, LittleEndianPutsTheLowByteFirst) {
    uint8_t bytes[4] = {};
    zd_Util_ConvertIntToBytesLittleEndian(0x12345678u, bytes);
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<uint8_t, 4>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(zd_Util_ConvertBytesLittleEndianToUnsignedInt(bytes), 0x12345678u);

    zd_Util_ConvertShortToBytesLittleEndian(0xABCD, bytes);
    EXPECT_EQ(bytes[0], 0xCD);
    EXPECT_EQ(bytes[1], 0xAB);
}

// Bytes of 0x80 and above would spread ones into the higher bits if they were widened as signed
// values. The same four bytes read as 0xFFFE8001 from the high end and 0x0180FEFF from the low
// end.
TEST(UtilByteOrder, HighBitValuesStayUnsigned) {
    const uint8_t bytes[4] = {0xFF, 0xFE, 0x80, 0x01};
    EXPECT_EQ(zd_Util_ConvertBytesBigEndianToUnsignedInt(bytes), 0xFFFE8001u);
    EXPECT_EQ(zd_Util_ConvertBytesLittleEndianToUnsignedInt(bytes), 0x0180FEFFu);
    EXPECT_EQ(zd_Util_ConvertBytesBigEndianToUnsignedShort(bytes), 0xFFFE);
}

struct VersionCase {
    std::array<uint32_t, 3> a;
    std::array<uint32_t, 3> b;
    int32_t supported;
};

class UtilVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(UtilVersion, IsOneExactlyWhenAIsAtLeastB) {
    EXPECT_EQ(zd_Util_checkIsSupportVersion(GetParam().a.data(), GetParam().b.data()),
              GetParam().supported);
}

// The first part that differs decides: 1.10.0 is at least 1.9.99 because 10 > 9, whatever follows.
// Equal versions count as supported. The last case would turn negative, and so fail, if the parts
// were compared as signed numbers.
INSTANTIATE_TEST_SUITE_P(Cases, UtilVersion,
                         testing::Values(VersionCase{{1, 2, 3}, {1, 2, 3}, 1},
                                         VersionCase{{1, 10, 0}, {1, 9, 99}, 1},
                                         VersionCase{{0, 9, 9}, {1, 0, 0}, 0},
                                         VersionCase{{1, 2, 3}, {1, 2, 4}, 0},
                                         VersionCase{{2, 0, 0}, {1, 99, 99}, 1},
                                         VersionCase{{0x80000000u, 0, 0}, {1, 0, 0}, 1}));

}  // namespace
