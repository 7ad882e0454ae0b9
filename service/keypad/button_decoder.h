// Turning one valid button report into callback codes: which buttons changed since the last
// report, the codes of the keypad model's rows, and what the connect button and the unlock
// chord (buttons 1 and 3 held together) ask of their 2-second timers.
#pragma once

#include <cstdint>

// What a report asks of the driver. The decoder itself keeps no state but what it is given.
class ButtonEvents {
  public:
    virtual ~ButtonEvents() = default;
    virtual void give(uint32_t code) = 0;
    // Start timing a connect-button press; false when the timer could not be started.
    virtual bool startLongPress() = 0;
    // The connect button came up: gives 0 or 16 when a press was being timed.
    virtual void endLongPress() = 0;
    virtual bool chordTiming() = 0;
    // Start timing the chord; false when the timer could not be started.
    virtual bool startChord() = 0;
    // The chord was broken while timed: gives 49 when it lasted more than 2 s.
    virtual void breakChord() = 0;
    // Stop a timed chord without a code.
    virtual void cancelChord() = 0;
};

struct tZd_Kestro_Usb_ButtonContextTag {
    int32_t keypadModel;
    bool wifiDongle;  // the unlock chord exists only on Wi-Fi dongles
    bool connected;   // what the host last reported
};

// Processes the button byte `state` against the remembered `previous` one. Returns true when
// the whole report was processed (the caller then remembers `state`), false when a timer could
// not be started and the rest of the report was dropped.
bool zd_Kestro_Usb_ProcessButtons(uint8_t state, uint8_t previous,
                                  const tZd_Kestro_Usb_ButtonContextTag& context,
                                  ButtonEvents& events);
