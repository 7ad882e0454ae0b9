// Which codes and timer actions a change of the button byte gives, per keypad model, dongle kind
// and connection state.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keypad/button_decoder.h"

namespace {

// Records what the decoder asks for as text, in order: "16" for a code, "long+" / "long-" for
// the connect button's timer, "chord+" / "chord-" / "chord~" for the chord timer.
class RecordedEvents : public ButtonEvents {
  public:
    // Seeds the chord timer's state, so a case can begin with the chord already being timed.
    explicit RecordedEvents(bool chordRunning) : chordRunning_(chordRunning) {}
    void give(uint32_t code) override { record(std::to_string(code)); }
    // The comma operator records the request and then returns true, so the decoder is told here
    // that the start succeeded.
    bool startLongPress() override { return record("long+"), true; }
    void endLongPress() override { record("long-"); }
    // Left out of the record because it is a question, not an action: how often the decoder asks
    // does not change the expected list.
    bool chordTiming() override { return chordRunning_; }
    // Sets the flag at once, so a second chordTiming() within the same call answers true. From
    // 0x00 to 0x0A both chord buttons go down in one report, and exactly one "chord+" is expected.
    bool startChord() override {
        chordRunning_ = true;
        return record("chord+"), true;
    }
    // Clears the same flag as cancelChord(); only the recorded text differs, which lets a case
    // tell which of the two was called.
    void breakChord() override {
        chordRunning_ = false;
        record("chord-");
    }
    void cancelChord() override {
        chordRunning_ = false;
        record("chord~");
    }
    std::vector<std::string> events;

  private:
    void record(std::string event) { events.push_back(std::move(event)); }
    bool chordRunning_;
};

struct DecodeCase {
    const char* name;
    int32_t keypadModel;
    bool wifiDongle;
    bool connected;
    // Not passed to the decoder as an argument; it reaches it only through chordTiming().
    bool chordRunning;
    // One bit per button, and the bits that differ between the two bytes are the changes. From
    // 0x10 to 0x02, bit 1 goes down ("81") and bit 4 comes up ("86"), in bit order.
    uint8_t previous;
    uint8_t state;
    std::vector<std::string> events;
};

class ButtonDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(ButtonDecoding, GivesTheCodesAndTimerActions) {
    const DecodeCase& c = GetParam();
    RecordedEvents events(c.chordRunning);
    // The new state goes first and the previous one second, the reverse of the fields in
    // DecodeCase; swapped, presses would read as releases. True is expected even when nothing
    // changed.
    EXPECT_TRUE(zd_Kestro_Usb_ProcessButtons(c.state, c.previous,
                                             {c.keypadModel, c.wifiDongle, c.connected}, events));
    // Codes and timer actions share one list, so an extra event or a different order between them
    // fails too.
    EXPECT_EQ(events.events, c.events);
}

// The chord is 0x02 and 0x08 held together, hence 0x0A. The name of each case becomes part of its
// test name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonDecoding,
    testing::Values(
        DecodeCase{"UnchangedStateGivesNothing", 1, false, false, false, 0x06, 0x06, {}},
        DecodeCase{
            "TwoPressesInOneReportFollowRowOrder", 1, false, false, false, 0x00, 0x06, {"1", "2"}},
        DecodeCase{"Model2ReleaseGivesNoCode", 2, false, false, false, 0x04, 0x00, {}},
        DecodeCase{"Model4ReleaseGivesItsCode", 4, false, false, false, 0x04, 0x00, {"82"}},
        DecodeCase{
            "Model5PressAndReleaseTogether", 5, false, false, false, 0x10, 0x02, {"81", "86"}},
        DecodeCase{"KeypadModel0UsesTheFirstHalf", 0, false, false, false, 0x00, 0x10, {"4"}},
        DecodeCase{
            "ConnectPressWhileNotConnectedGivesZero", 1, false, false, false, 0x00, 0x01, {"0"}},
        DecodeCase{
            "ConnectReleaseWhileNotConnectedGivesNothing", 4, false, false, false, 0x01, 0x00, {}},
        DecodeCase{"ConnectPressWhileConnectedStartsTheTimer",
                   4,
                   true,
                   true,
                   false,
                   0x00,
                   0x01,
                   {"long+"}},
        DecodeCase{"ConnectReleaseWhileConnectedEndsTheTimer",
                   1,
                   false,
                   true,
                   false,
                   0x01,
                   0x00,
                   {"long-"}},
        DecodeCase{"ChordStartsWhenBothButtonsAreDown",
                   4,
                   true,
                   false,
                   false,
                   0x02,
                   0x0A,
                   {"85", "chord+"}},
        DecodeCase{"ChordBothInOneReportStartsOnce",
                   4,
                   true,
                   false,
                   false,
                   0x00,
                   0x0A,
                   {"81", "chord+", "85"}},
        DecodeCase{"ChordBreaksWhenOneComesUp", 4, true, false, true, 0x0A, 0x08, {"80", "chord-"}},
        DecodeCase{"NoChordOnAPlainDongle", 1, false, false, false, 0x02, 0x0A, {"3"}},
        DecodeCase{"OtherButtonsLeaveTheChordAlone", 4, true, false, true, 0x0A, 0x1A, {"87"}},
        DecodeCase{"AnyButtonCancelsTheChordWhileConnected",
                   4,
                   true,
                   true,
                   true,
                   0x0A,
                   0x1A,
                   {"87", "chord~"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
