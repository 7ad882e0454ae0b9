// The keypad's button reports: a run of button bytes from a keypad of any model, with timers
// that may refuse to start, decoded one after the other as the monitor decodes them.
#include <cstddef>
#include <cstdint>

#include "keypad/button_decoder.h"

namespace {

// Events that only count, with timers whose starts succeed as the input's bits say.
class CountingEvents : public ButtonEvents {
  public:
    explicit CountingEvents(uint8_t timerBits) : timerBits_(timerBits) {}
    void give(uint32_t) override { ++given_; }
    bool startLongPress() override { return nextTimerStarts(); }
    void endLongPress() override {}
    bool chordTiming() override { return chord_; }
    bool startChord() override { return chord_ = nextTimerStarts(); }
    void breakChord() override { chord_ = false; }
    void cancelChord() override { chord_ = false; }

  private:
    bool nextTimerStarts() {
        const bool starts = (timerBits_ & 1u) != 0;
        timerBits_ = static_cast<uint8_t>(timerBits_ >> 1 | (starts ? 0x80 : 0));
        return starts;
    }

    uint8_t timerBits_;
    bool chord_ = false;
    long given_ = 0;
};

}  // namespace

// Byte 0: keypad model (any value), byte 1: Wi-Fi dongle and connected flags, byte 2: which
// timer starts succeed; then the button bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const tZd_Kestro_Usb_ButtonContextTag context = {
        .keypadModel = static_cast<int8_t>(data[0]),
        .wifiDongle = (data[1] & 1u) != 0,
        .connected = (data[1] & 2u) != 0,
    };
    CountingEvents events(data[2]);
    uint8_t previous = 0;
    for (size_t at = 3; at < size; ++at) {
        if (zd_Kestro_Usb_ProcessButtons(data[at], previous, context, events)) {
            previous = data[at];
        }
    }
    return 0;
}
