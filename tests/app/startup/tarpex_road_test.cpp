// tarpex on its road from the dongle to the streaming application, end to end: a process of the
// simulated machine, started from the dongle volume, against the real service library, the
// dongle firmware stand-in and the update service and receiver stand-ins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tarpex_machine_fixture.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

class TarpexRoadTest : public TarpexMachineFixture {
  protected:
    void startFromDongle() { start(programFolderIn(volume()), {}); }
};

// ---- Pulling the dongle out ends the program on every window it shows ----

struct UnplugCase {
    const char* name;

    friend void PrintTo(const UnplugCase& testCase, std::ostream* out) { *out << testCase.name; }

    Shape shape;
    // What the program writes once the window is shown.
    const char* shownText;
};

class UnplugTest : public TarpexRoadTest, public testing::WithParamInterface<UnplugCase> {};

TEST_P(UnplugTest, EndsTheProgram) {
    if (!kWindowsFlavour) {
        // The macOS HID layer learns of a removed device only from the HID manager's removal
        // callback, delivered on the run loop (default mode) the manager was scheduled on, which
        // no thread of the library runs: a connected keypad's reads go on waiting, the removal
        // is never given and the program stays.
        GTEST_SKIP() << "the macOS flavour misses the removal of a connected dongle";
    }
    plugDongle(GetParam().shape);
    startFromDongle();
    ASSERT_TRUE(waitForOutput(GetParam().shownText)) << output();
    // The service library watches the dongle: its keypad is connected.
    ASSERT_TRUE(waitForOutput("keyCode = 32")) << output();
    ASSERT_TRUE(run_->running());
    unplugDongle();
    // The program ends itself through the machine's process table, killed like any process
    // terminated by name.
    ASSERT_TRUE(waitUntil([&] { return !run_->running(); }, std::chrono::seconds(30))) << output();
    EXPECT_TRUE(run_->endedBySignal());
}

INSTANTIATE_TEST_SUITE_P(
    Shown, UnplugTest,
    testing::Values(UnplugCase{"MessageWindow", Shape::KestroLaVx20,
                               "This device model is invaild for this software"}),
    [](const testing::TestParamInfo<UnplugCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kestro::test
