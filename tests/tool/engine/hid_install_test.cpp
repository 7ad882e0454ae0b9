// Second-generation installs over HID: a VX20 dongle is sent the whole package with the
// firmware instruction and must come back at the package's version; a VX25 KestroOne device is
// sent a firmware image. Failures end before anything goes out, or are reported as failures.
#include <QCryptographicHash>
#include <fstream>

#include "core/platform_paths.h"
#include "install_thread_fixture.h"
#include "system_util.h"
#include "verified_packages.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

constexpr uint8_t kPackageFamily = 0x20;
constexpr uint8_t kAnnounce = 0x01;
constexpr uint8_t kBlock = 0x02;

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The description's waiting times in seconds, one per kind of transfer.
struct WaitTimes {
    int firmware;  // after a firmware image
    int usbApp;    // after the ZRA package, without and with the firmware
    int usbAppFw;
    int runApp;  // after the run package, without and with the firmware
    int runAppFw;
};

class HidInstallTest : public InstallThreadTest {
  protected:
    // Each long enough for a restarting dongle, and each its own: the wait an install reports
    // tells which one it took.
    static constexpr WaitTimes kWaits{kRestartWaitSeconds, kRestartWaitSeconds + 1,
                                      kRestartWaitSeconds + 2, kRestartWaitSeconds + 3,
                                      kRestartWaitSeconds + 4};

    // The firmware folder of a package at `version` for `module`.
    QString firmwareFolder(const std::string& module, const std::string& version) {
        auto line = [](const char* key, int seconds) {
            return std::string(key) + "=" + std::to_string(seconds) + "\n";
        };
        return writeFolder("fw-" + module,
                           {{module + ".ini", "[info]\nversion=" + version + "\n" +
                                                  line("updateTime", kWaits.firmware) +
                                                  line("updateUsbAppTime", kWaits.usbApp) +
                                                  line("updateUsbAppFwTime", kWaits.usbAppFw) +
                                                  line("updateRunAppTime", kWaits.runApp) +
                                                  line("updateRunAppFwTime", kWaits.runAppFw)},
                            {module + ".bin", "version=" + version + "\n" + std::string(3000, 'b')},
                            {"GUI_Upgrade.sh", "#!/bin/sh\n"}});
    }

    // The download folder's package of `toolPath` with `entries`, vouched for by the service.
    fs::path writePackage(const QString& toolPath, const std::vector<ZipEntry>& entries) {
        const fs::path file = platformPath(toolPath).toStdString();
        fs::create_directories(file.parent_path());
        fs::remove(file);
        writeZip(file, entries);
        VerifiedPackages::instance().remember(toolPath, md5OfFile(toolPath));
        return file;
    }

    static std::vector<ZipEntry> packageEntries(const std::string& folder) {
        return {{folder + "/app.exe", std::string(6000, 'a')},
                {"inf/info.txt", "inf"},
                {"fw/VX20.bin", "version=1.0.3.1\n"}};
    }
};

// The package goes out with the instruction to update the firmware exactly when the dongle's is
// older than the package's; the tool then waits the time the description gives for that package
// and that instruction, and the dongle must come back at the package's version.
TEST_F(HidInstallTest, PackageGoesToTheDongleWhichComesBackAtItsVersion) {
    struct Case {
        Shape shape;
        const char* drive;
        bool run;  // the run package with "kestroRun", else the ZRA package with "usb"
        dongle::FirmwareVersion before;
        bool firmware;  // the instruction to update the firmware
        int wait;
    };
    const dongle::FirmwareVersion older{1, 0, 2, 9};
    const dongle::FirmwareVersion current{1, 0, 3, 1};
    const Case cases[] = {
        {Shape::KestroEmeaVx20, "E", true, older, true, kWaits.runAppFw},
        {Shape::KestroEmeaVx20, "F", true, current, false, kWaits.runApp},
        {Shape::KestroWwVx20, "G", false, older, true, kWaits.usbAppFw},
        {Shape::KestroLaVx20, "H", false, current, false, kWaits.usbApp},
    };
    CSystemUtil* const util = CSystemUtil::getInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.drive);
        dongle::WifiSetup setup;
        setup.version = test.before;
        dongle::DongleFirmware* served = plug(test.shape, test.drive, setup);
        DeviceUpdateFacts facts = factsFor(test.shape, test.drive);
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1");
        const fs::path package =
            writePackage(test.run ? util->getRunZipFilePath() : util->getZraZipFilePath(),
                         packageEntries(test.run ? "kestroRun" : "usb"));
        const InstallOutcome outcome = install(facts);
        EXPECT_EQ(outcome.states, std::vector<uint32_t>{INSTALL_DONE});
        EXPECT_EQ(served->wifi()->lastPackage(), bytesOf(package));
        // The announcement: the application, the firmware instruction, the package's version.
        const std::vector<dongle::SeenRequest> seen = served->wifi()->requestsSeen();
        const auto announcement = std::find_if(seen.begin(), seen.end(), [](const auto& request) {
            return request.family == kPackageFamily && request.function == kAnnounce;
        });
        ASSERT_NE(announcement, seen.end());
        EXPECT_EQ(announcement->head,
                  (std::vector<uint8_t>{1, static_cast<uint8_t>(test.firmware), 1, 0}));
        EXPECT_EQ(served->wifi()->version(), current);
        EXPECT_TRUE(outcome.hasPhase(3));
        EXPECT_EQ(outcome.progress.back(), (std::array<int, 3>{4, test.wait, test.wait}));
    }
}

// Nothing goes out to a dongle that names another module, nor a package that changed since the
// service vouched for it or lacks its folders.
TEST_F(HidInstallTest, RefusedInstallsSendNothing) {
    struct Case {
        const char* name;
        std::string moduleName;
        std::vector<ZipEntry> entries;
        bool changedAfterCheck;
    };
    const Case cases[] = {
        {"module VX25 on a VX20 id", "VX25", packageEntries("usb"), false},
        {"package changed since its check", "", packageEntries("usb"), true},
        {"no inf folder", "", {{"usb/app.exe", "a"}, {"fw/VX20.bin", "f"}}, false},
        {"no application folder", "", {{"kestroRun/app.exe", "a"}, {"inf/i", "i"}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dongle::WifiSetup setup;
        setup.moduleName = test.moduleName;
        dongle::DongleFirmware* served = plug(Shape::KestroWwVx20, "E", setup);
        DeviceUpdateFacts facts = factsFor(Shape::KestroWwVx20, "E");
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1");
        const fs::path package =
            writePackage(CSystemUtil::getInstance()->getZraZipFilePath(), test.entries);
        if (test.changedAfterCheck) {
            std::ofstream(package, std::ios::binary | std::ios::app) << "tail";
        }
        EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
        EXPECT_EQ(served->wifi()->requestCount(kPackageFamily, kAnnounce), 0u);
        EXPECT_EQ(served->wifi()->requestCount(kPackageFamily, kBlock), 0u);
        dongles_.clear();
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// After the transfer the dongle has six version queries to answer (each sent up to 11 times):
// one that answers none of them fails the install, and one that comes back at another version
// than announced fails it at once.
TEST_F(HidInstallTest, DongleMustComeBackAtTheAnnouncedVersion) {
    constexpr int kRequestsPerQuery = 11;
    struct Case {
        const char* name;
        dongle::ReplyRule rule;  // for the version requests after the one before the transfer
        std::optional<dongle::FirmwareVersion> versionAfterUpdate;
        uint32_t state;
    };
    const Case cases[] = {
        {"answers the sixth query",
         {.action = dongle::ReplyRule::Action::Drop, .skip = 1, .times = 5 * kRequestsPerQuery},
         std::nullopt,
         INSTALL_DONE},
        {"answers no query",
         {.action = dongle::ReplyRule::Action::Drop, .skip = 1, .times = 6 * kRequestsPerQuery},
         std::nullopt,
         INSTALL_FAILED},
        {"old version", {.skip = 1}, dongle::FirmwareVersion{1, 0, 2, 9}, INSTALL_FAILED},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dongle::WifiSetup setup;
        setup.version = {1, 0, 2, 9};
        setup.versionAfterUpdate = test.versionAfterUpdate;
        dongle::DongleFirmware* served = plug(Shape::KestroLaVx20, "E", setup);
        served->wifi()->script(0x10, 0x02, test.rule);
        DeviceUpdateFacts facts = factsFor(Shape::KestroLaVx20, "E");
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1");
        writePackage(CSystemUtil::getInstance()->getZraZipFilePath(), packageEntries("usb"));
        EXPECT_EQ(install(facts).states, std::vector<uint32_t>{test.state});
        EXPECT_EQ(served->wifi()->requestCount(kPackageFamily, kAnnounce), 1u);
        if (test.state == INSTALL_FAILED && test.rule.action == dongle::ReplyRule::Action::Drop) {
            // No seventh query.
            EXPECT_EQ(served->wifi()->requestCount(0x10, 0x02),
                      static_cast<size_t>(1 + 6 * kRequestsPerQuery));
        }
        dongles_.clear();
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

TEST_F(HidInstallTest, KestroOneVx25TakesTheFirmwareImage) {
    dongle::WifiSetup setup;
    setup.version = {1, 0, 2, 9};
    dongle::DongleFirmware* served = plug(Shape::KestroOneVx25, "", setup);
    DeviceUpdateFacts facts = factsFor(Shape::KestroOneVx25, "");
    facts.firmwareFolderPath = firmwareFolder("VX25", "1.0.3.1");
    const InstallOutcome outcome = install(facts);
    EXPECT_EQ(outcome.states, std::vector<uint32_t>{INSTALL_DONE});
    const fs::path image = fs::path(facts.firmwareFolderPath.toStdString()) / "VX25.bin";
    EXPECT_EQ(served->wifi()->lastFirmwareImage(), bytesOf(image));
    EXPECT_EQ(served->wifi()->version(), (dongle::FirmwareVersion{1, 0, 3, 1}));
    EXPECT_EQ(outcome.progress.back(), (std::array<int, 3>{2, kWaits.firmware, kWaits.firmware}));
}

// Dongles of every kind installed at once, each by its own thread: a plain stick, a
// first-generation dongle behind its volume, two second-generation dongles and a KestroOne.
TEST_F(HidInstallTest, DevicesOfEveryShapeInstallAtOnce) {
    dongle::WifiSetup setup;
    setup.version = {1, 0, 2, 9};
    plug(Shape::UsbStick, "E");
    dongle::DongleFirmware* vx10 = plug(Shape::KestroWwVx10, "F", setup);
    dongle::DongleFirmware* ww = plug(Shape::KestroWwVx20, "G", setup);
    dongle::DongleFirmware* la = plug(Shape::KestroLaVx20, "H", setup);
    dongle::DongleFirmware* one = plug(Shape::KestroOneVx25, "", setup);
    const QString application = writeFolder("usb", {{"app.exe", "new"}});
    const fs::path package =
        writePackage(CSystemUtil::getInstance()->getZraZipFilePath(), packageEntries("usb"));
    std::vector<DeviceUpdateFacts> devices = {
        factsFor(Shape::UsbStick, "E"), factsFor(Shape::KestroWwVx10, "F"),
        factsFor(Shape::KestroWwVx20, "G"), factsFor(Shape::KestroLaVx20, "H"),
        factsFor(Shape::KestroOneVx25, "")};
    // Five dongles restart at once, each rewriting the machine description as it leaves and
    // returns.
    const QString vx10Firmware = firmwareFolder("VX10", "1.0.3.1");
    const QString vx20Firmware = firmwareFolder("VX20", "1.0.3.1");
    const QString vx25Firmware = firmwareFolder("VX25", "1.0.3.1");
    const QString firmware[] = {vx10Firmware, vx10Firmware, vx20Firmware, vx20Firmware,
                                vx25Firmware};
    for (size_t index = 0; index < devices.size(); ++index) {
        devices[index].firmwareFolderPath = firmware[index];
        if (index < 2) {
            devices[index].packageFolderPath = application;
        }
    }
    const std::vector<InstallOutcome> outcomes = installAll(devices);
    for (size_t index = 0; index < outcomes.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(outcomes[index].states, std::vector<uint32_t>{INSTALL_DONE});
    }
    EXPECT_EQ(readTree(volume("E")), (FileTree{{"app.exe", "new"}}));
    EXPECT_EQ(readTree(volume("F")), (FileTree{{"app.exe", "new"}}));
    for (const dongle::DongleFirmware* served : {vx10, ww, la, one}) {
        EXPECT_EQ(served->wifi()->version(), (dongle::FirmwareVersion{1, 0, 3, 1}));
    }
    EXPECT_EQ(ww->wifi()->lastPackage(), bytesOf(package));
    EXPECT_EQ(la->wifi()->lastPackage(), bytesOf(package));
}

}  // namespace
}  // namespace kestro::test
