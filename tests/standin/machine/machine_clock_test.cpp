// The machine clock follows the machine that KESTRO_MACHINE names as it changes within one
// process: another machine named while the first one stays, the first named again, its
// description saved with another factor, the variable unset, and named again after the
// environment has grown.
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "kestro/machine/machine.h"
#include "kestro/machine/machine_builder.h"
#include "kestro/machine/machine_clock.h"
#include "kestro_test/temporary_machine.h"

namespace {

namespace km = kestro::machine;
using std::chrono::milliseconds;

struct Step {
    const char* name;
    // Changes the environment or a machine; `first` and `second` are the two machines' folders.
    std::function<void(const std::string& first, const std::string& second)> change;
    milliseconds hostTimeOfOneSecond;  // factors are powers of two: the products are exact
};

void name(const std::string& folder) {
    ::setenv(km::kMachineVariable, folder.c_str(), 1);
}

TEST(MachineClockTest, FactorFollowsTheNamedMachineThroughEachChange) {
    kestro::test::TemporaryFolder folder;
    const std::string first = (folder.path() / "first").string();
    const std::string second = (folder.path() / "second").string();
    km::MachineBuilder(first).timeFactor(0.5).save();
    km::MachineBuilder(second).timeFactor(0.25).save();
    const Step steps[] = {
        {"FirstMachineNamed", [](auto& a, auto&) { name(a); }, milliseconds(500)},
        {"SecondNamedWhileTheFirstStays", [](auto&, auto& b) { name(b); }, milliseconds(250)},
        {"FirstNamedAgain", [](auto& a, auto&) { name(a); }, milliseconds(500)},
        {"FirstSavedWithAnotherFactor",
         [](auto& a, auto&) { km::MachineBuilder(a).timeFactor(0.125).save(); }, milliseconds(125)},
        {"VariableUnset", [](auto&, auto&) { ::unsetenv(km::kMachineVariable); },
         milliseconds(1000)},
        {"NamedAgainAfterTheEnvironmentGrew",
         [](auto& a, auto&) {
             ::setenv("KESTRO_CLOCK_TEST_FILLER", "grows the environment", 1);
             name(a);
         },
         milliseconds(125)},
    };
    for (const Step& step : steps) {
        step.change(first, second);
        EXPECT_EQ(km::MachineClock::toHost(std::chrono::seconds(1)), step.hostTimeOfOneSecond)
            << step.name;
    }
    ::unsetenv("KESTRO_CLOCK_TEST_FILLER");
    ::unsetenv(km::kMachineVariable);
}

}  // namespace
