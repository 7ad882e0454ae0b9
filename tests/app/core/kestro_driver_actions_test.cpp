// The missing-driver page's two Windows actions against their peers: the driver setup program
// that the dongle carries, and the user's handler for web addresses.
#include <gtest/gtest.h>

#include "driver_setup_standin.h"
#include "kestro/machine/current_machine.h"
#include "kestro/machine/process_table.h"
#include "platform/win/kestro_driver_actions.h"
#include "program_on_dongle.h"

namespace {

namespace fs = std::filesystem;

// The E: drive stands for the dongle here: the first test expects the program started from this
// path to be recorded under `volume_`.
constexpr char kSetupPath[] = "E:/driver/KestroZiveDriver_setup.exe";

class DriverActionsTest : public ProgramOnDongleTest {};

// The start is recorded some time after the call returns, so the test waits for a first record,
// then reads the list afresh and requires exactly one.
TEST_F(DriverActionsTest, InstallStartsTheDonglesSetupProgramWithoutArguments) {
    kestro::test::installDriverSetupStandin(volume_);
    installKestroZiveDriver(QString::fromLatin1(kSetupPath));
    ASSERT_TRUE(kestro::test::waitUntil(
        [&] { return !kestro::test::driverSetupStarts(machineRoot()).empty(); }));
    const auto starts = kestro::test::driverSetupStarts(machineRoot());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(fs::path(starts[0].program), volume_ / "driver" / "KestroZiveDriver_setup.exe");
    EXPECT_TRUE(starts[0].arguments.empty());
}

// Covers two cases: a path whose file is not on the dongle, and an empty path. Neither may leave a
// start record or an entry in the process table.
TEST_F(DriverActionsTest, InstallWithoutTheSetupProgramStartsNothing) {
    installKestroZiveDriver(QString::fromLatin1(kSetupPath));
    installKestroZiveDriver(QString());
    EXPECT_FALSE(fs::exists(machineRoot() / "driver-setup"));
    EXPECT_TRUE(kestro::machine::ProcessTable(*kestro::machine::currentMachine()).list().empty());
}

// The flag selects the host: false gives the regular one, true the staging one. Each record is the
// verb, a tab and the address, in call order.
TEST_F(DriverActionsTest, DownloadOpensTheDownloadPageOfTheMode) {
    downloadKestroZiveDriver(false);
    downloadKestroZiveDriver(true);
    EXPECT_EQ(kestro::test::openedAddresses(machineRoot()),
              (std::vector<std::string>{
                  "open\thttps://download.velmo-devices.com/api/velmopro/zra/kestroplus/download",
                  "open\thttps://staging-download.velmo-devices.com/api/velmopro/zra/kestroplus/"
                  "download"}));
}

}  // namespace
