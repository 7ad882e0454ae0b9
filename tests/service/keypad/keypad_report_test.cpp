// The keypad's report formats and tables, read back byte by byte.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "keypad/keypad_report.h"

namespace {

// Copies the whole object, so the comparison also covers the bytes after the command's own data.
// It can equal the expected vector only if the report is exactly 16 bytes and its unused tail is
// zero.
std::vector<uint8_t> bytesOf(const KestroKeypadReport& report) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&report);
    return {bytes, bytes + sizeof report};
}

// Pads the listed bytes with zeros to the full report length; a head longer than 16 bytes would be
// cut to 16.
std::vector<uint8_t> report(std::initializer_list<uint8_t> head) {
    std::vector<uint8_t> bytes(head);
    bytes.resize(16, 0);
    return bytes;
}

struct LedCase {
    const char* name;
    // Built when the parameter list is evaluated, so the builder has already run before the test
    // body compares its bytes.
    KestroKeypadReport built;
    std::vector<uint8_t> expected;
};

class LedCommandBytes : public testing::TestWithParam<LedCase> {};

TEST_P(LedCommandBytes, AreTheReportTheKeypadExpects) {
    EXPECT_EQ(bytesOf(GetParam().built), GetParam().expected);
}

// In these rows the third byte counts the bytes after the fourth: 2 for mask and value, 1 for a
// mask alone, 4 for mask, value and period. The on value is an integer division, 9999 / 100 = 99
// and 50 / 100 = 0, while the flash value goes out undivided. A period of 500 is 0x01F4 and is
// sent as 0x01, 0xF4.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedCommandBytes,
    testing::Values(
        LedCase{"OnDividesTheValueBy100", zd_Kestro_Usb_LedOnReport(0x05, 9999),
                report({0x8E, 0xE8, 2, 1, 0x05, 99})},
        LedCase{"OnBelow100SendsZero", zd_Kestro_Usb_LedOnReport(0x01, 50),
                report({0x8E, 0xE8, 2, 1, 0x01, 0})},
        LedCase{"OnKeepsTheLowByteOfTheMask", zd_Kestro_Usb_LedOnReport(0x1FF, 300),
                report({0x8E, 0xE8, 2, 1, 0xFF, 3})},
        LedCase{"Off", zd_Kestro_Usb_LedOffReport(255), report({0x8E, 0xE8, 1, 2, 0xFF})},
        LedCase{"FlashPeriodIsBigEndian", zd_Kestro_Usb_LedFlashReport(3, 0x02, 80, 500),
                report({0x8E, 0xE8, 4, 3, 0x02, 80, 0x01, 0xF4})},
        LedCase{"GradientFlash", zd_Kestro_Usb_LedFlashReport(4, 0x04, 7, 0xABCD),
                report({0x8E, 0xE8, 4, 4, 0x04, 7, 0xAB, 0xCD})}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModelCase {
    int32_t vendorId;
    int32_t productId;
    int32_t keypadModel;
};

class KeypadModel : public testing::TestWithParam<ModelCase> {};

TEST_P(KeypadModel, FollowsTheProductId) {
    EXPECT_EQ(zd_Kestro_Usb_KeypadModelOf(GetParam().vendorId, GetParam().productId),
              GetParam().keypadModel);
}

// Both ids have to match: 0xE002 gives 1 under vendor 0x05DD but 0 under 0x05DE, and the unlisted
// product 0xE003 gives 0 too. The cases have no name generator, so they are numbered by position
// and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, KeypadModel,
                         testing::Values(ModelCase{0x05DD, 0xE002, 1}, ModelCase{0x05DD, 0xE004, 2},
                                         ModelCase{0x05DD, 0xE009, 3}, ModelCase{0x05DD, 0xE012, 4},
                                         ModelCase{0x05DD, 0xE013, 4}, ModelCase{0x05DD, 0xE014, 4},
                                         ModelCase{0x05DD, 0xE015, 5}, ModelCase{0x05DD, 0xE003, 0},
                                         ModelCase{0x05DE, 0xE002, 0}));

struct RowsCase {
    int32_t keypadModel;
    std::array<std::array<uint8_t, 3>, 5> rows;  // mask, press, release
};

class ButtonTable : public testing::TestWithParam<RowsCase> {};

TEST_P(ButtonTable, GivesTheRowsOfTheKeypadModel) {
    const auto rows = zd_Kestro_Usb_ButtonRows(GetParam().keypadModel);
    // The size is asserted before the loop because the loop also indexes the five expected rows; a
    // longer result would read past their end.
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].mask, GetParam().rows[i][0]);
        EXPECT_EQ(rows[i].pressCode, GetParam().rows[i][1]);
        EXPECT_EQ(rows[i].releaseCode, GetParam().rows[i][2]);
    }
}

constexpr std::array<std::array<uint8_t, 3>, 5> kPressOnlyRows = {{{0x01, 0x00, 0xFF},
                                                                   {0x02, 0x01, 0xFF},
                                                                   {0x04, 0x02, 0xFF},
                                                                   {0x08, 0x03, 0xFF},
                                                                   {0x10, 0x04, 0xFF}}};
// From the second row on, the release code is the press code minus one. A state of 0x0A holds
// masks 0x02 and 0x08, so its press codes are 0x51 and 0x55 and its release codes 0x50 and 0x54.
// The first row is the same as in the press-only table.
constexpr std::array<std::array<uint8_t, 3>, 5> kPressReleaseRows = {{{0x01, 0x00, 0xFF},
                                                                      {0x02, 0x51, 0x50},
                                                                      {0x04, 0x53, 0x52},
                                                                      {0x08, 0x55, 0x54},
                                                                      {0x10, 0x57, 0x56}}};

INSTANTIATE_TEST_SUITE_P(Cases, ButtonTable,
                         testing::Values(RowsCase{0, kPressOnlyRows}, RowsCase{1, kPressOnlyRows},
                                         RowsCase{2, kPressOnlyRows}, RowsCase{3, kPressOnlyRows},
                                         RowsCase{4, kPressReleaseRows},
                                         RowsCase{5, kPressReleaseRows}));

}  // namespace
