// Building host-to-device keypad reports and reading the keypad's tables: the LED command
// reports, the button rows of each keypad model and the keypad model of a product id.
#pragma once

#include <cstdint>
#include <span>

#include "tessaro/kestro_keypad.h"

// A report carrying `command` with `length` payload bytes (at most 12; the rest is 0).
KestroKeypadReport zd_Kestro_Usb_CommandReport(uint8_t command, std::span<const uint8_t> payload);

// The four LED commands. `value` of LED on is the caller's 32-bit value divided by 100.
KestroKeypadReport zd_Kestro_Usb_LedOnReport(uint32_t mask, uint32_t value);
KestroKeypadReport zd_Kestro_Usb_LedOffReport(uint32_t mask);
KestroKeypadReport zd_Kestro_Usb_LedFlashReport(uint8_t command, uint32_t mask, uint32_t value,
                                                uint32_t period);

// One row of the button table: the button bit, the code its press gives and the code its
// release gives (ZD_KESTRO_BUTTON_NO_CODE for none).
struct tZd_Kestro_Usb_ButtonRowTag {
    uint8_t mask;
    uint8_t pressCode;
    uint8_t releaseCode;
};

inline constexpr uint8_t ZD_KESTRO_BUTTON_NO_CODE = 0xFF;

// The five rows of a keypad model, in the order they are examined: keypad models 0-3 share one
// half of the table, models 4 and 5 the other.
std::span<const tZd_Kestro_Usb_ButtonRowTag> zd_Kestro_Usb_ButtonRows(int32_t keypadModel);

// Keypad model of the keypad interface with these ids; 0 for any other.
int32_t zd_Kestro_Usb_KeypadModelOf(int32_t vendorId, int32_t productId);

// Length of a valid device-to-host report's payload.
inline constexpr uint8_t ZD_KESTRO_KEYPAD_BUTTON_PAYLOAD = 1;
