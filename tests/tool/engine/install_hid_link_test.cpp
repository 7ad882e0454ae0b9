// The install thread's HID conversation with dongle stand-ins: the module name and version
// queries with their repeats, the LED reports, a firmware image and a package streamed in blocks.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>

#include "install_hid_link.h"
#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"
#include "served_dongles.h"
#include "zra_test_packages.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

constexpr uint8_t kSystemFamily = 0x10;
constexpr uint8_t kModuleName = 0x01;
constexpr std::chrono::seconds kDongleWait{30};

struct ShapeFacts {
    Shape shape;
    int32_t pid;
    KestroDeviceType type;
};

class InstallHidLinkTest : public testing::Test {
  protected:
    // A dongle on `drive` (none for a KestroOne device), served; the machine at `timeFactor`.
    KestroInstallLink plug(const ShapeFacts& facts, dongle::WifiSetup setup = {},
                           double timeFactor = 1.0, const char* drive = "E:") {
        machine::PlugOptions options;
        if (facts.type != KestroDeviceType::KestroOne) {
            options.drive = drive;
        }
        machine_.builder().timeFactor(timeFactor).add(facts.shape, options);
        const machine::Machine& machine = machine_.builder().save();
        dongle_ =
            std::make_unique<dongle::DongleFirmware>(machine, machine_.builder().plugged().back(),
                                                     dongle::DongleSetup{std::move(setup), {}});
        InstallDeviceFacts device{
            0x05DD, facts.pid, facts.type, QString::fromLatin1(drive) + QLatin1Char('/'), {}};
        if (facts.type == KestroDeviceType::KestroOne) {
            device.devicePath = kestroOneWifiPath(facts.pid);
            EXPECT_FALSE(device.devicePath.isEmpty());
        }
        return KestroInstallLink(device);
    }

    fs::path writeFile(const char* name, size_t bytes) {
        const fs::path file = folder_.path() / name;
        std::ofstream out(file, std::ios::binary);
        for (size_t index = 0; index < bytes; ++index) {
            out.put(static_cast<char>(index * 7 + 3));
        }
        return file;
    }

    static QString pathOf(const fs::path& file) { return QString::fromStdString(file.string()); }

    TemporaryMachine machine_;
    TemporaryFolder folder_;
    std::unique_ptr<dongle::DongleFirmware> dongle_;
};

TEST_F(InstallHidLinkTest, ModuleNameAndVersionOfEachShape) {
    struct Case {
        ShapeFacts facts;
        const char* drive;
        const char* model;
    };
    const Case shapes[] = {
        {{Shape::KestroWwVx10, 0xE005, KestroDeviceType::KestroWW}, "E:", "VX10"},
        {{Shape::KestroEmeaVx20, 0xE013, KestroDeviceType::KestroEMEA}, "F:", "VX20"},
        {{Shape::KestroOneVx25, 0xE015, KestroDeviceType::KestroOne}, "", "VX25"},
    };
    for (const auto& [facts, drive, model] : shapes) {
        SCOPED_TRACE(model);
        dongle::WifiSetup setup;
        setup.version = {1, 0, 2, 9};
        KestroInstallLink link = plug(facts, setup, 1.0, drive);
        QString name;
        QString version;
        EXPECT_TRUE(link._getKestroZiveModuleName(name));
        EXPECT_EQ(name, QLatin1String(model));
        EXPECT_TRUE(link._getKestroZiveVersion(version));
        EXPECT_EQ(version, QStringLiteral("1.0.2.9"));
        dongle_.reset();
    }
}

// A silent dongle is asked 11 times, 2 seconds apart, then the query fails.
TEST_F(InstallHidLinkTest, SilentDongleIsAskedElevenTimes) {
    KestroInstallLink link =
        plug({Shape::KestroEmeaVx20, 0xE013, KestroDeviceType::KestroEMEA}, {}, 0.01);
    dongle_->wifi()->script(kSystemFamily, kModuleName,
                            {.action = dongle::ReplyRule::Action::Drop});
    QString name;
    EXPECT_FALSE(link._getKestroZiveModuleName(name));
    // The query closed its port: once the dongle has seen the close, it has seen every request.
    ASSERT_TRUE(dongle_->transport().wifi()->waitUntilHostsLeft(kDongleWait));
    EXPECT_EQ(dongle_->wifi()->requestCount(kSystemFamily, kModuleName), 11u);
}

// A dongle that sends frames of its own between request and answer: the queries pass them over
// (sending the request again after each, as they do) and take their answers.
TEST_F(InstallHidLinkTest, UnaskedFramesDoNotHideTheAnswers) {
    dongle::WifiSetup setup;
    setup.version = {1, 0, 3, 1};
    KestroInstallLink link = plug({Shape::KestroWwVx20, 0xE012, KestroDeviceType::KestroWW}, setup);
    // "Link down" notifications (01 80), three ahead of every answer: however late the test
    // program reads, its input queue of 32 reports holds them all.
    std::vector<uint8_t> notification(2048);
    const uint8_t head[] = {0x96, 0x69, 0, 0, 0, 1, 0x01, 0x80, 0x00};
    std::copy(std::begin(head), std::end(head), notification.begin());
    for (const uint8_t function : {0x01, 0x02}) {
        dongle_->wifi()->script(kSystemFamily, function,
                                {.before = {notification, notification, notification}});
    }
    QString name;
    QString version;
    EXPECT_TRUE(link._getKestroZiveModuleName(name));
    EXPECT_EQ(name, QStringLiteral("VX20"));
    EXPECT_TRUE(link._getKestroZiveVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.0.3.1"));
}

// The module name becomes part of file names: anything but letters and digits is refused.
TEST_F(InstallHidLinkTest, ModuleNameWithOtherCharactersIsRefused) {
    dongle::WifiSetup setup;
    setup.moduleName = "../VX20";
    KestroInstallLink link = plug({Shape::KestroWwVx20, 0xE012, KestroDeviceType::KestroWW}, setup);
    QString name;
    EXPECT_FALSE(link._getKestroZiveModuleName(name));
}

TEST_F(InstallHidLinkTest, LedProgressAndReset) {
    KestroInstallLink link = plug({Shape::KestroLaVx20, 0xE014, KestroDeviceType::KestroLA});
    link._setKestroLedProgress(1000);
    ASSERT_TRUE(dongle_->keypad()->waitForReports(1, kDongleWait));
    EXPECT_EQ(dongle_->keypad()->led(0), (dongle::LedState{dongle::LedMode::Flash, 0, 1000}));
    link._resetKestroLed();
    ASSERT_TRUE(dongle_->keypad()->waitForReports(2, kDongleWait));
    EXPECT_EQ(dongle_->keypad()->led(0).mode, dongle::LedMode::Off);
}

// An image of 4064 bytes goes out in two blocks; the dongle takes it whole and restarts with the
// version the image names.
TEST_F(InstallHidLinkTest, FirmwareImageReachesTheDongle) {
    KestroInstallLink link = plug({Shape::KestroWwVx10, 0xE005, KestroDeviceType::KestroWW});
    const fs::path image = writeFile("VX10.bin", 4064);
    ASSERT_TRUE(link._updateKestroZiveFirmware(pathOf(image)));
    ASSERT_TRUE(dongle_->wifi()->waitForRequests(0xFE, 0xF7, 2, kDongleWait));
    EXPECT_EQ(dongle_->wifi()->requestCount(0xFE, 0xF7), 2u);
    // A complete image restarts the dongle (it may be back already).
    ASSERT_TRUE(dongle_->waitUntilPlugged(false, kDongleWait) ||
                dongle_->wifi()->lastFirmwareImage().size() == 4064);
    std::ifstream in(image, std::ios::binary);
    const std::vector<uint8_t> sent((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(dongle_->wifi()->lastFirmwareImage(), sent);
    EXPECT_FALSE(link._updateKestroZiveFirmware(pathOf(folder_.path() / "missing.bin")));
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The dongle takes the package whole, and with the firmware flag restarts at the announced
// version; progress ends at the whole size.
TEST_F(InstallHidLinkTest, PackageIsAnnouncedAndStreamedInBlocks) {
    KestroInstallLink link = plug({Shape::KestroEmeaVx20, 0xE013, KestroDeviceType::KestroEMEA});
    const fs::path package = folder_.path() / "KestroUpgradeRun.zip";
    writeZip(package, {{"kestroRun/app.exe", std::string(5000, 'a')},
                       {"inf/info.txt", "inf"},
                       {"fw/VX20.bin", std::string(3000, 'f')}});
    const qint64 size = static_cast<qint64>(fs::file_size(package));
    std::vector<std::pair<qint64, qint64>> reports;
    ASSERT_TRUE(link._updateKestroZiveAppFw(
        true, {1, 0, 3, 1}, pathOf(package),
        {QStringLiteral("kestroRun"), QStringLiteral("inf"), QStringLiteral("fw/VX20.bin")},
        [&](qint64 sent, qint64 total) { reports.emplace_back(sent, total); }));
    const size_t blocks = static_cast<size_t>((size + 2031) / 2032);
    ASSERT_TRUE(dongle_->wifi()->waitForRequests(0x20, 0x02, blocks, kDongleWait));
    EXPECT_EQ(dongle_->wifi()->requestCount(0x20, 0x01), 1u);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<qint64, qint64>(size, size)));
    ASSERT_TRUE(dongle_->waitUntilPlugged(false, kDongleWait) ||
                dongle_->wifi()->lastPackage().size() == static_cast<size_t>(size));
    EXPECT_EQ(dongle_->wifi()->lastPackage(), bytesOf(package));
    ASSERT_TRUE(dongle_->waitUntilPlugged(true, kDongleWait));
    QString version;
    ASSERT_TRUE(link._getKestroZiveVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.0.3.1"));
}

// A package without the announced folder or "inf/" is kept but not taken: no restart, no new
// firmware.
TEST_F(InstallHidLinkTest, PackageWithoutItsFoldersIsNotTaken) {
    dongle::WifiSetup setup;
    setup.version = {1, 0, 2, 9};
    KestroInstallLink link = plug({Shape::KestroWwVx20, 0xE012, KestroDeviceType::KestroWW}, setup);
    const fs::path package = folder_.path() / "KestroUpgradeZra.zip";
    writeZip(package, {{"usb/app.exe", "app"}, {"fw/VX20.bin", "fw"}});
    ASSERT_TRUE(link._updateKestroZiveAppFw(
        true, {1, 0, 3, 1}, pathOf(package),
        {QStringLiteral("usb"), QStringLiteral("inf"), QStringLiteral("fw/VX20.bin")}, nullptr));
    ASSERT_TRUE(dongle_->wifi()->waitForRequests(0x20, 0x02, 1, kDongleWait));
    QString version;
    ASSERT_TRUE(link._getKestroZiveVersion(version));
    EXPECT_EQ(version, QStringLiteral("1.0.2.9"));
    EXPECT_EQ(dongle_->wifi()->lastPackage(), bytesOf(package));
    EXPECT_TRUE(dongle_->plugged());
}

}  // namespace
}  // namespace kestro::test
