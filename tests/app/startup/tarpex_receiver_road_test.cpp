// tarpex run from the volume of a KestroZive dongle on a simulated machine, with the program's
// own wiring end to end: no update service answers, so the main window turns to the receiver;
// the dongle joins its network, and the updater (as the program makes it) reads the dongle's
// ids through the service library and downloads the package through the dongle's tunnel from
// the receiver's file server stand-in; the window installs it, starts the application and closes
// once the application runs, which ends the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "kestro/services/receiver_file_server.h"
#include "kestro_test/temporary_machine.h"
#include "tarpex_run.h"
#include "updater_fixture.h"
#include "zra_standin.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

#ifdef TARPEX_WINDOWS_FLAVOUR
constexpr bool kWindowsFlavour = true;
#else
constexpr bool kWindowsFlavour = false;
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Run from an ordinary folder and from a deep one: the dongle's HID interfaces, its tunnel and
// the machine's own sockets must be reached from any depth.
class TarpexReceiverRoadTest : public testing::TestWithParam<MachineDepth> {
  protected:
    void SetUp() override {
        // The tunnel at the machine's real pace: a busy computer cannot make it miss its waits.
        machine_.builder()
            .timeFactor(1.0)
            .receiver(services::kReceiverAddress, services::kReceiverFileServerPort,
                      receiver_.port())
            .add(machine::Shape::KestroEmeaVx20, {.drive = "E:", .volume = "KESTROZIVE"});
        const machine::Machine& description = machine_.builder().save();
        volume_ = description.volumeFolder(description.volumes().front());
        dataFolder_ = kWindowsFlavour ? description.publicFolder() / "Velmo"
                                      : description.homeFolder() / ".Velmo";
        dongle::DongleSetup setup;
        setup.wifi.accessPoint = dongle::AccessPoint{.ssid = "MeetingRoom",
                                                     .password = "correct horse",
                                                     .receiver = {192, 168, 43, 1},
                                                     .securityMode = 3};
        setup.receivers.push_back(
            {services::kReceiverAddress, services::kReceiverFileServerPort, receiver_.port()});
        dongle_ = std::make_unique<dongle::DongleFirmware>(
            description, machine_.builder().plugged().back(), std::move(setup));
        // Nothing answers for the update service.
        ::setenv("TARPEX_UPDATE_SERVER", unreachableAddress().c_str(), 1);
        ::setenv("TARPEX_UPDATE_FALLBACK", unreachableAddress().c_str(), 1);
    }

    void TearDown() override {
        run_.reset();
        endMachineProcesses();
    }

    TemporaryMachine machine_{GetParam().minimumLength};
    TemporaryFolder work_;
    services::HttpStandin receiver_;
    std::unique_ptr<dongle::DongleFirmware> dongle_;
    fs::path volume_;
    fs::path dataFolder_;
    std::unique_ptr<TarpexRun> run_;
};

TEST_P(TarpexReceiverRoadTest, InstallsFromTheReceiverStartsTheApplicationAndEnds) {
    const fs::path startRecord = machine_.root() / "application-started";
    const fs::path package = work_.path() / "light.zip";
    // A package of a few kilobytes: the tunnel relays without pacing.
    writeFlavourPackageWithApplication(
        package,
        startRecordingApplication(startRecord, machine_.root() / "aerowrap" / "calls.log",
                                  dataFolder_ / "appRunning~"),
        2048);
    services::serveReceiverFiles(
        receiver_,
        {.platform = kReceiverPlatform, .versionText = "4.1.0\n", .lightPackage = package});

    const fs::path programFolder =
        kWindowsFlavour ? volume_ / "tarpex" : volume_ / "tarpex.app" / "Contents" / "MacOS";
    const std::string programName = kWindowsFlavour ? "tarpex.exe" : "tarpex";
    installTarpex(programFolder, programName);
#ifdef TARPEX_WINDOWS_FLAVOUR
    // The desktop-composition helper beside the program.
    fs::copy_file(KESTRO_AEROWRAP_LIBRARY, programFolder / "aerowrap.dll");
#endif
    const fs::path output = machine_.root() / "tarpex-output.txt";
    run_ = std::make_unique<TarpexRun>(programFolder / programName, std::vector<std::string>{},
                                       output);

    ASSERT_EQ(run_->waitForExit(std::chrono::seconds(120)), 0) << readFile(output);
    // The dongle's product (0xE013) read through the library asks for the version file first.
    const services::ReceiverFileNames names = services::receiverFileNames(kReceiverPlatform);
    EXPECT_EQ(receiver_.requests(),
              (std::vector<std::string>{"/" + names.version, "/" + names.lightMd5,
                                        "/" + names.lightPackage}));
    EXPECT_EQ(readFile(startRecord), kWindowsFlavour ? "composition-off\n" : "started\n");
    EXPECT_FALSE(fs::exists(dataFolder_ / ".kestroZiveZra.zip"));
    const std::string log = readFile(output);
    EXPECT_NE(log.find("slot_UpdateDownloadUpdateResult success"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Folders, TarpexReceiverRoadTest, testing::ValuesIn(kMachineDepths),
                         depthName);

}  // namespace
}  // namespace kestro::test
