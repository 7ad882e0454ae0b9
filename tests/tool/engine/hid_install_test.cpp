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

class HidInstallTest : public InstallThreadTest {
  protected:
    // The firmware folder of a package at `version` for `module`, waiting `seconds` after each
    // kind of transfer.
    QString firmwareFolder(const std::string& module, const std::string& version, int seconds) {
        const std::string wait = std::to_string(seconds);
        return writeFolder(
            "fw-" + module,
            {{module + ".ini", "[info]\nversion=" + version + "\nupdateTime=" + wait +
                                   "\nupdateUsbAppTime=" + wait + "\nupdateUsbAppFwTime=" + wait +
                                   "\nupdateRunAppTime=" + wait + "\nupdateRunAppFwTime=" + wait +
                                   "\n"},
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

TEST_F(HidInstallTest, PackageGoesToTheDongleWhichComesBackAtItsVersion) {
    struct Case {
        Shape shape;
        const char* drive;
        bool run;  // the run package with "kestroRun", else the ZRA package with "usb"
    };
    const Case cases[] = {{Shape::KestroEmeaVx20, "E", true}, {Shape::KestroWwVx20, "F", false}};
    CSystemUtil* const util = CSystemUtil::getInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.drive);
        dongle::WifiSetup setup;
        setup.version = {1, 0, 2, 9};
        dongle::DongleFirmware* served = plug(test.shape, test.drive, setup);
        DeviceUpdateFacts facts = factsFor(test.shape, test.drive);
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1", kRestartWaitSeconds);
        const fs::path package =
            writePackage(test.run ? util->getRunZipFilePath() : util->getZraZipFilePath(),
                         packageEntries(test.run ? "kestroRun" : "usb"));
        const InstallOutcome outcome = install(facts);
        EXPECT_EQ(outcome.states, std::vector<uint32_t>{INSTALL_DONE});
        EXPECT_EQ(served->wifi()->lastPackage(), bytesOf(package));
        // The dongle switched firmware: it was told the right folder, "inf" and to update.
        EXPECT_EQ(served->wifi()->version(), (dongle::FirmwareVersion{1, 0, 3, 1}));
        EXPECT_TRUE(outcome.hasPhase(3));
        EXPECT_TRUE(outcome.hasPhase(4));
        EXPECT_EQ(outcome.progress.back(),
                  (std::array<int, 3>{4, kRestartWaitSeconds, kRestartWaitSeconds}));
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
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1", 1);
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

// A dongle that does not answer the version query after the transfer six times fails the
// install; one that comes back at another version than announced fails it at once.
TEST_F(HidInstallTest, DongleThatDoesNotComeBackFailsTheInstall) {
    struct Case {
        const char* name;
        dongle::ReplyRule rule;
        std::optional<dongle::FirmwareVersion> versionAfterUpdate;
    };
    const Case cases[] = {
        {"silent", {.action = dongle::ReplyRule::Action::Drop, .skip = 1}, std::nullopt},
        {"old version", {.skip = 1}, dongle::FirmwareVersion{1, 0, 2, 9}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dongle::WifiSetup setup;
        setup.version = {1, 0, 2, 9};
        setup.versionAfterUpdate = test.versionAfterUpdate;
        dongle::DongleFirmware* served = plug(Shape::KestroLaVx20, "E", setup, 0.02);
        served->wifi()->script(0x10, 0x02, test.rule);
        DeviceUpdateFacts facts = factsFor(Shape::KestroLaVx20, "E");
        facts.firmwareFolderPath = firmwareFolder("VX20", "1.0.3.1", 2);
        writePackage(CSystemUtil::getInstance()->getZraZipFilePath(), packageEntries("usb"));
        EXPECT_EQ(install(facts).states, std::vector<uint32_t>{INSTALL_FAILED});
        EXPECT_EQ(served->wifi()->requestCount(kPackageFamily, kAnnounce), 1u);
        dongles_.clear();
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

TEST_F(HidInstallTest, KestroOneVx25TakesTheFirmwareImage) {
    dongle::WifiSetup setup;
    setup.version = {1, 0, 2, 9};
    dongle::DongleFirmware* served = plug(Shape::KestroOneVx25, "", setup);
    DeviceUpdateFacts facts = factsFor(Shape::KestroOneVx25, "");
    facts.firmwareFolderPath = firmwareFolder("VX25", "1.0.3.1", kRestartWaitSeconds);
    const InstallOutcome outcome = install(facts);
    EXPECT_EQ(outcome.states, std::vector<uint32_t>{INSTALL_DONE});
    const fs::path image = fs::path(facts.firmwareFolderPath.toStdString()) / "VX25.bin";
    EXPECT_EQ(served->wifi()->lastFirmwareImage(), bytesOf(image));
    EXPECT_EQ(served->wifi()->version(), (dongle::FirmwareVersion{1, 0, 3, 1}));
    EXPECT_TRUE(outcome.hasPhase(2));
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
    const QString vx10Firmware = firmwareFolder("VX10", "1.0.3.1", kRestartWaitSeconds);
    const QString vx20Firmware = firmwareFolder("VX20", "1.0.3.1", kRestartWaitSeconds);
    const QString vx25Firmware = firmwareFolder("VX25", "1.0.3.1", kRestartWaitSeconds);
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
