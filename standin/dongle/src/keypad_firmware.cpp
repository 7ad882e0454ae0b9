/*
 * Plays the part of a keypad with LEDs and buttons. Output reports from the host pass through
 * readLedCommand() and change leds_, while play() schedules button events that happen() turns into
 * input reports through the wiring. The LED states, buttons and counters share one mutex, and
 * changed_ wakes the waiting methods when a report arrives or an event has happened. While
 * stalled, reports are still counted and buttons still tracked, but LEDs stay as they are and
 * nothing is sent.
 */
#include "kestro/dongle/keypad_firmware.h"

#include <optional>

namespace kestro::dongle {

namespace {

// Host-to-device reports start 8E E8, device-to-host reports E8 8E.
constexpr uint8_t kOutputMagic0 = 0x8E;
constexpr uint8_t kOutputMagic1 = 0xE8;
constexpr uint8_t kInputMagic0 = 0xE8;
constexpr uint8_t kInputMagic1 = 0x8E;
constexpr size_t kCommandHeader = 4;  // magic, payload length, command

constexpr uint8_t kLedOn = 1;
constexpr uint8_t kLedOff = 2;
constexpr uint8_t kLedFlash = 3;
constexpr uint8_t kLedGradient = 4;

struct LedCommand {
    uint8_t mask = 0;
    LedState state;
};

// One LED command; none when the report is no well-formed LED command.
std::optional<LedCommand> readLedCommand(std::span<const uint8_t> report) {
    if (report.size() < kCommandHeader || report[0] != kOutputMagic0 ||
        report[1] != kOutputMagic1) {
        return std::nullopt;
    }
    const size_t length = report[2];
    const uint8_t command = report[3];
    // Bytes beyond the stated payload are allowed, since a report may be padded to a fixed length;
    // a payload longer than the report is not. With length 2 the report needs at least 6 bytes.
    if (kCommandHeader + length > report.size()) {
        return std::nullopt;
    }
    const std::span<const uint8_t> payload = report.subspan(kCommandHeader, length);
    switch (command) {
        case kLedOn:
            if (length != 2) {
                return std::nullopt;
            }
            return LedCommand{payload[0], {LedMode::On, payload[1], 0}};
        case kLedOff:
            if (length != 1) {
                return std::nullopt;
            }
            return LedCommand{payload[0], {LedMode::Off, 0, 0}};
        case kLedFlash:
        case kLedGradient: {
            if (length != 4) {
                return std::nullopt;
            }
            const LedMode mode = command == kLedFlash ? LedMode::Flash : LedMode::Gradient;
            // The period is sent high byte first: 0x01 0xF4 gives 500.
            const auto period = static_cast<uint16_t>(payload[2] << 8 | payload[3]);
            return LedCommand{payload[0], {mode, payload[1], period}};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

KeypadFirmware::KeypadFirmware(Wiring wiring) : wiring_(std::move(wiring)) {}

void KeypadFirmware::handleOutput(std::span<const uint8_t> report) {
    std::lock_guard lock(mutex_);
    ++reportsSeen_;
    // Waiters need the mutex to go on, so whoever waitForReports() wakes for this report also
    // finds its LED change made.
    changed_.notify_all();
    if (stalled_) {
        return;
    }
    const std::optional<LedCommand> command = readLedCommand(report);
    if (!command) {
        ++rejected_;
        return;
    }
    for (size_t index = 0; index < kLedCount; ++index) {
        // Bit n of the mask selects LED n, so mask 0x05 sets LEDs 0 and 2 and leaves the others
        // alone. Bits from kLedCount up are ignored.
        if (command->mask & (1u << index)) {
            leds_[index] = command->state;
        }
    }
    ++ledCommands_;
}

void KeypadFirmware::powerOff() {
    std::lock_guard lock(mutex_);
    leds_.fill(LedState{});
    buttons_ = 0;
    eventsPending_ = 0;
    changed_.notify_all();
}

LedState KeypadFirmware::led(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < kLedCount ? leds_[index] : LedState{};
}

size_t KeypadFirmware::ledCommands() const {
    std::lock_guard lock(mutex_);
    return ledCommands_;
}

size_t KeypadFirmware::rejectedReports() const {
    std::lock_guard lock(mutex_);
    return rejected_;
}

size_t KeypadFirmware::reportsSeen() const {
    std::lock_guard lock(mutex_);
    return reportsSeen_;
}

bool KeypadFirmware::waitForReports(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return reportsSeen_ >= count; });
}

void KeypadFirmware::play(std::vector<ButtonEvent> timeline) {
    {
        std::lock_guard lock(mutex_);
        // The whole timeline is counted before any event is scheduled, so waitForTimeline() cannot
        // see zero between two of its events.
        eventsPending_ += timeline.size();
    }
    for (const ButtonEvent& event : timeline) {
        wiring_.later(event.at, [this, event] { happen(event); });
    }
}

void KeypadFirmware::happen(const ButtonEvent& event) {
    std::unique_lock lock(mutex_);
    // powerOff() zeroes the count but does not cancel scheduled events; a late one must not wrap
    // the count below zero.
    if (eventsPending_ > 0) {
        --eventsPending_;
    }
    const uint8_t before = buttons_;
    buttons_ = event.pressed ? buttons_ | event.buttons : buttons_ & ~event.buttons;
    // Pressing a button that is already down changes nothing and sends nothing. A change made
    // while stalled is kept in buttons_ but is not reported later by itself.
    const bool report = buttons_ != before && !stalled_;
    if (report) {
        ++buttonReports_;
    }
    const uint8_t state = buttons_;
    // Sent with the lock held so that reports leave in the order of the changes.
    if (report) {
        // The payload is one byte holding the state of all buttons, not just the changed one: with
        // 0x01 held, pressing 0x04 sends 0x05.
        const uint8_t bytes[] = {kInputMagic0, kInputMagic1, 1, 0, state};
        wiring_.send(bytes);
    }
    changed_.notify_all();
}

bool KeypadFirmware::waitForTimeline(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return eventsPending_ == 0; });
}

uint8_t KeypadFirmware::buttons() const {
    std::lock_guard lock(mutex_);
    return buttons_;
}

size_t KeypadFirmware::buttonReports() const {
    std::lock_guard lock(mutex_);
    return buttonReports_;
}

void KeypadFirmware::setStalled(bool stalled) {
    std::lock_guard lock(mutex_);
    stalled_ = stalled;
}

}  // namespace kestro::dongle
