// The dongle's keypad interface as hosts see it: the 16-byte report both ways, the LED commands
// and the codes that the library gives to the first (button and plug) callback.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZD_KESTRO_KEYPAD_REPORT_SIZE 16

// One report. Host to device: magic 8E E8, payload length n, command, n payload bytes, zeros.
// Device to host: magic E8 8E, length (always 1), one byte not interpreted, the button bits
// (the current state of all buttons) in payload[0], the rest not interpreted.
typedef struct KestroKeypadReport {
    uint8_t magic[2];
    uint8_t length;
    uint8_t command;
    uint8_t payload[12];
} KestroKeypadReport;

#define ZD_KESTRO_KEYPAD_HOST_MAGIC0 0x8E
#define ZD_KESTRO_KEYPAD_HOST_MAGIC1 0xE8
#define ZD_KESTRO_KEYPAD_DEVICE_MAGIC0 0xE8
#define ZD_KESTRO_KEYPAD_DEVICE_MAGIC1 0x8E

// LED commands; payloads: on = mask, value / 100; off = mask; flash and gradient flash = mask,
// value, period (16-bit big-endian).
typedef enum tZd_KestroLedCommand {
    ZD_KESTRO_LED_ON = 1,
    ZD_KESTRO_LED_OFF = 2,
    ZD_KESTRO_LED_FLASH = 3,
    ZD_KESTRO_LED_GRADIENT_FLASH = 4
} tZd_KestroLedCommand;

#define ZD_KESTRO_LED_MASK_ALL 255u

// Modes of the LED cycle (table entry 17).
#define ZD_KESTRO_LED_CYCLE_NONE 0u
#define ZD_KESTRO_LED_CYCLE_RUN 1u

// Button bits of the device's report.
#define ZD_KESTRO_BUTTON_CONNECT 0x01u
#define ZD_KESTRO_BUTTON_1 0x02u
#define ZD_KESTRO_BUTTON_2 0x04u
#define ZD_KESTRO_BUTTON_3 0x08u
#define ZD_KESTRO_BUTTON_4 0x10u

// Codes given to the first callback. Keypad models 1-3 give 0x01-0x04 when buttons 1-4 go down
// (nothing when they come up); models 4 and 5 give the press and release codes below.
typedef enum tZd_KestroButtonCode {
    ZD_KESTRO_CODE_CONNECT_BUTTON =
        0x00,  // pressed while not connected; short press when connected
    ZD_KESTRO_CODE_BUTTON_1 = 0x01,
    ZD_KESTRO_CODE_BUTTON_2 = 0x02,
    ZD_KESTRO_CODE_BUTTON_3 = 0x03,
    ZD_KESTRO_CODE_BUTTON_4 = 0x04,
    ZD_KESTRO_CODE_LONG_PRESS = 0x10,    // connect button held 2 s while connected
    ZD_KESTRO_CODE_CONNECTED = 0x20,     // keypad interface opened
    ZD_KESTRO_CODE_REMOVED = 0x21,       // the dongle's volume is gone or the keypad was lost
    ZD_KESTRO_CODE_UNLOCK_CHORD = 0x31,  // buttons 1 and 3 held 2 s on a Wi-Fi dongle
    ZD_KESTRO_CODE_HID_FAILED = 0x41,  // no keypad found on a Wi-Fi dongle within the give-up count
    ZD_KESTRO_CODE_BUTTON_1_UP = 0x50,
    ZD_KESTRO_CODE_BUTTON_1_DOWN = 0x51,
    ZD_KESTRO_CODE_BUTTON_2_UP = 0x52,
    ZD_KESTRO_CODE_BUTTON_2_DOWN = 0x53,
    ZD_KESTRO_CODE_BUTTON_3_UP = 0x54,
    ZD_KESTRO_CODE_BUTTON_3_DOWN = 0x55,
    ZD_KESTRO_CODE_BUTTON_4_UP = 0x56,
    ZD_KESTRO_CODE_BUTTON_4_DOWN = 0x57
} tZd_KestroButtonCode;

// Keypad model of the plugged-in keypad (table entry 19), from its product id.
typedef enum tZd_KestroKeypadModel {
    ZD_KESTRO_KEYPAD_NONE = 0,
    ZD_KESTRO_KEYPAD_KESTRO = 1,         // 0xE002
    ZD_KESTRO_KEYPAD_VX10 = 2,           // 0xE004
    ZD_KESTRO_KEYPAD_KESTRO_ONE_15 = 3,  // 0xE009
    ZD_KESTRO_KEYPAD_VX20 = 4,           // 0xE012, 0xE013, 0xE014
    ZD_KESTRO_KEYPAD_KESTRO_ONE_25 = 5   // 0xE015
} tZd_KestroKeypadModel;

typedef void (*tZd_KestroButtonFunc)(uint32_t code);

#ifdef __cplusplus
static_assert(sizeof(KestroKeypadReport) == ZD_KESTRO_KEYPAD_REPORT_SIZE);
static_assert(offsetof(KestroKeypadReport, length) == 2);
static_assert(offsetof(KestroKeypadReport, command) == 3);
static_assert(offsetof(KestroKeypadReport, payload) == 4);
}
#endif
