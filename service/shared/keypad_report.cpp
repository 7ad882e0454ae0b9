/*
 * Packs LED commands into keypad reports and answers two lookups about keypad models. The LED
 * builders arrange their arguments as payload bytes and pass them to zd_Kestro_Usb_CommandReport,
 * which fills in the header. The lookups fit together: the model found from the USB ids selects a
 * half of the button table. Nothing here sends a report or keeps state.
 */
#include "keypad/keypad_report.h"

#include <algorithm>
#include <array>

#include "util/zd_util.h"

namespace {

constexpr int32_t kVendorId = 0x05DD;

// Rows 0-4 serve keypad models 0-3, rows 5-9 models 4 and 5.
constexpr std::array<tZd_Kestro_Usb_ButtonRowTag, 10> kButtonTable = {{
    {0x01, 0x00, ZD_KESTRO_BUTTON_NO_CODE},
    {0x02, 0x01, ZD_KESTRO_BUTTON_NO_CODE},
    {0x04, 0x02, ZD_KESTRO_BUTTON_NO_CODE},
    {0x08, 0x03, ZD_KESTRO_BUTTON_NO_CODE},
    {0x10, 0x04, ZD_KESTRO_BUTTON_NO_CODE},
    {0x01, 0x00, ZD_KESTRO_BUTTON_NO_CODE},
    {0x02, 0x51, 0x50},
    {0x04, 0x53, 0x52},
    {0x08, 0x55, 0x54},
    {0x10, 0x57, 0x56},
}};
constexpr size_t kRowsPerModel = 5;

}  // namespace

KestroKeypadReport zd_Kestro_Usb_CommandReport(uint8_t command, std::span<const uint8_t> payload) {
    KestroKeypadReport report{};
    // A longer payload is cut to the field's size, and the length byte then holds the cut count.
    const size_t length = std::min(payload.size(), sizeof report.payload);
    report.magic[0] = ZD_KESTRO_KEYPAD_HOST_MAGIC0;
    report.magic[1] = ZD_KESTRO_KEYPAD_HOST_MAGIC1;
    report.length = static_cast<uint8_t>(length);
    report.command = command;
    std::copy_n(payload.begin(), length, report.payload);
    return report;
}

// The divided value must fit one byte: 2500 is sent as 25, and 25599 is the largest value that
// fits.
KestroKeypadReport zd_Kestro_Usb_LedOnReport(uint32_t mask, uint32_t value) {
    const uint8_t payload[] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(value / 100)};
    return zd_Kestro_Usb_CommandReport(ZD_KESTRO_LED_ON, payload);
}

KestroKeypadReport zd_Kestro_Usb_LedOffReport(uint32_t mask) {
    const uint8_t payload[] = {static_cast<uint8_t>(mask)};
    return zd_Kestro_Usb_CommandReport(ZD_KESTRO_LED_OFF, payload);
}

KestroKeypadReport zd_Kestro_Usb_LedFlashReport(uint8_t command, uint32_t mask, uint32_t value,
                                                uint32_t period) {
    // Unlike LED on, `value` is not divided here; the last two bytes are left for the period.
    uint8_t payload[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(value)};
    zd_Util_ConvertShortToBytesBigEndian(static_cast<uint16_t>(period), payload + 2);
    return zd_Kestro_Usb_CommandReport(command, payload);
}

std::span<const tZd_Kestro_Usb_ButtonRowTag> zd_Kestro_Usb_ButtonRows(int32_t keypadModel) {
    // There is no range check: a number below ZD_KESTRO_KEYPAD_VX20 gets the first half, even the
    // one for no keypad.
    const size_t first = keypadModel >= ZD_KESTRO_KEYPAD_VX20 ? kRowsPerModel : 0;
    return std::span(kButtonTable).subspan(first, kRowsPerModel);
}

int32_t zd_Kestro_Usb_KeypadModelOf(int32_t vendorId, int32_t productId) {
    if (vendorId != kVendorId) {
        return ZD_KESTRO_KEYPAD_NONE;
    }
    switch (productId) {
        case 0xE002:
            return ZD_KESTRO_KEYPAD_KESTRO;
        case 0xE004:
            return ZD_KESTRO_KEYPAD_VX10;
        case 0xE009:
            return ZD_KESTRO_KEYPAD_KESTRO_ONE_15;
        case 0xE012:
        case 0xE013:
        case 0xE014:
            return ZD_KESTRO_KEYPAD_VX20;
        case 0xE015:
            return ZD_KESTRO_KEYPAD_KESTRO_ONE_25;
        default:
            return ZD_KESTRO_KEYPAD_NONE;
    }
}
