// The keypad of the dongle stand-in: carries out the host's LED commands (and keeps the state of
// every LED for tests to read) and reports the buttons, one report per change, from timelines of
// presses and releases on the machine clock. Thread-safe.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "kestro/dongle/wifi_firmware.h"

namespace kestro::dongle {

// The LEDs are the bits of the LED mask of the commands.
inline constexpr size_t kLedCount = 8;

enum class LedMode { Off, On, Flash, Gradient };

struct LedState {
    LedMode mode = LedMode::Off;
    uint8_t value = 0;    // brightness byte of the command (On: the host's value / 100)
    uint16_t period = 0;  // Flash and Gradient

    bool operator==(const LedState&) const = default;
};

// Button bits of the report: 0x01 is the connect button.
struct ButtonEvent {
    MachineDuration at;  // from the start of the timeline
    uint8_t buttons = 0;
    bool pressed = true;  // false: released
};

class KeypadFirmware {
  public:
    struct Wiring {
        std::function<void(std::span<const uint8_t>)> send;
        std::function<void(MachineDuration delay, std::function<void()> task)> later;
    };

    explicit KeypadFirmware(Wiring wiring);

    // Transport side.
    void handleOutput(std::span<const uint8_t> report);
    // Pulled out: LEDs dark, buttons released (the pending timeline is dropped by the dongle).
    void powerOff();

    LedState led(size_t index) const;
    // Output reports taken so far: all of them (also those a stalled keypad ignored), the LED
    // commands carried out, and the reports that were no LED command.
    size_t reportsSeen() const;
    size_t ledCommands() const;
    size_t rejectedReports() const;
    bool waitForReports(size_t count, std::chrono::milliseconds timeout) const;

    // Plays the events at their times from now on.
    void play(std::vector<ButtonEvent> timeline);
    // True once every event given to play() so far has happened.
    bool waitForTimeline(std::chrono::milliseconds timeout) const;
    uint8_t buttons() const;
    size_t buttonReports() const;

    // A stalled keypad ignores LED commands and reports no buttons.
    void setStalled(bool stalled);

  private:
    void happen(const ButtonEvent& event);

    const Wiring wiring_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::array<LedState, kLedCount> leds_{};
    size_t reportsSeen_ = 0;
    size_t ledCommands_ = 0;
    size_t rejected_ = 0;
    uint8_t buttons_ = 0;
    size_t buttonReports_ = 0;
    size_t eventsPending_ = 0;
    bool stalled_ = false;
};

}  // namespace kestro::dongle
