#include "keypad/button_decoder.h"

#include "keypad/keypad_report.h"

namespace {

constexpr uint8_t kChordButtons = ZD_KESTRO_BUTTON_1 | ZD_KESTRO_BUTTON_3;

bool isChordButton(uint8_t mask) {
    return (mask & kChordButtons) != 0;
}

// The connect button's row: a press gives 0 at once while not connected; while connected the
// press is timed and its end gives 0 or 16.
bool processConnectButton(bool pressed, const tZd_Kestro_Usb_ButtonContextTag& context,
                          ButtonEvents& events) {
    if (!context.connected) {
        if (pressed) {
            events.give(ZD_KESTRO_CODE_CONNECT_BUTTON);
        }
        return true;
    }
    if (pressed) {
        return events.startLongPress();
    }
    events.endLongPress();
    return true;
}

// The chord timer on a Wi-Fi dongle: while not connected, buttons 1 and 3 held together start
// it and breaking them up ends it; while connected any button change stops it silently.
bool driveChord(uint8_t mask, uint8_t state, const tZd_Kestro_Usb_ButtonContextTag& context,
                ButtonEvents& events) {
    if (!context.wifiDongle) {
        return true;
    }
    if (context.connected) {
        if (events.chordTiming()) {
            events.cancelChord();
        }
        return true;
    }
    if (!isChordButton(mask)) {
        return true;
    }
    const bool chordHeld = (state & kChordButtons) == kChordButtons;
    if (chordHeld && !events.chordTiming()) {
        return events.startChord();
    }
    if (!chordHeld && events.chordTiming()) {
        events.breakChord();
    }
    return true;
}

}  // namespace

bool zd_Kestro_Usb_ProcessButtons(uint8_t state, uint8_t previous,
                                  const tZd_Kestro_Usb_ButtonContextTag& context,
                                  ButtonEvents& events) {
    if (state == previous) {
        return true;
    }
    for (const tZd_Kestro_Usb_ButtonRowTag& row : zd_Kestro_Usb_ButtonRows(context.keypadModel)) {
        if ((state & row.mask) == (previous & row.mask)) {
            continue;
        }
        const bool pressed = (state & row.mask) != 0;
        if (row.pressCode == ZD_KESTRO_CODE_CONNECT_BUTTON) {
            if (!processConnectButton(pressed, context, events)) {
                return false;
            }
            continue;
        }
        if (pressed) {
            events.give(row.pressCode);
        } else if (row.releaseCode != ZD_KESTRO_BUTTON_NO_CODE) {
            events.give(row.releaseCode);
        }
        if (!driveChord(row.mask, state, context, events)) {
            return false;
        }
    }
    return true;
}
