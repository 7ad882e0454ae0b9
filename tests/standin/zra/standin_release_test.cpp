// The release that kestro-zra-package writes around the streaming application stand-in: its
// packages install through the updater and the installed application starts and runs; the
// receiver's MD5 files match their packages.
#include <fstream>
#include <iterator>

#include "core/system_util.h"
#include "kestro/zra/zra_package.h"
#include "updater_fixture.h"
#include "zra_standin.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

#ifdef KESTRO_FLAVOUR_WINDOWS
// Writes a release with zra::writeRelease and uses it the way its two consumers do. For the
// service package, the test copies the zip to where the updater looks, triggers the installation,
// waits for the result signal and then starts the installed application. For the receiver, it
// compares the version and MD5 text files with the packages beside them. The flavour is fixed at
// compile time and has to be the one the updater under test was built for.
constexpr zra::PackageFlavour kFlavour = zra::PackageFlavour::Windows;
#else
constexpr zra::PackageFlavour kFlavour = zra::PackageFlavour::Mac;
#endif

// A file that is missing or empty gives an empty string, which then shows up as a failed
// comparison.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class StandinReleaseTest : public UpdaterFixture {
  protected:
    // The started application runs as a process of its own and would otherwise outlive the test.
    void TearDown() override { endMachineProcesses(); }

    fs::path release() const { return workFolder() / "release"; }
};

TEST_F(StandinReleaseTest, TheServicePackageInstallsAnApplicationThatRuns) {
    startUpdater();
    zra::writeRelease(release(), kFlavour, "4.2.0", zraStandinProgram());
    fs::create_directories(dataFolder());
    fs::copy_file(release() / "service" / (std::string(kProductCode) + ".zip"), packageFile());
    // The spy has to be connected before the installation is triggered, or an early signal would
    // be lost.
    QSignalSpy installed(updater_.get(), &CZRAUpdateHandler::sigInstallFileResult);
    updater_->setUpdateActive(ZraUpdateInstall);
    ASSERT_TRUE(waitFor(installed));
    ASSERT_TRUE(installed.at(0).at(0).toBool());
    ASSERT_TRUE(applicationInstalled());
    EXPECT_EQ(CSystemUtil::getInstance()->getZraExeVersionInHDD().toStdString(), "4.2.0");

    CSystemUtil::getInstance()->runZraInHDD(QStringLiteral("E:/"), {QStringLiteral("--room")});
    // The start is recorded by the other process in its own time, so the test waits for the record
    // instead of reading it at once.
    ASSERT_TRUE(waitUntil([&] { return !zraStarts(machine_.root()).empty(); }));
    EXPECT_EQ(zraStarts(machine_.root()).front().arguments.back(), "--room");
    // The application found the data folder it was installed into.
    EXPECT_TRUE(waitUntil([&] { return fs::exists(dataFolder() / "appRunning~"); }));
}

TEST_F(StandinReleaseTest, TheReceiverFilesNameTheVersionAndThePackagesMd5) {
    const auto written = zra::writeRelease(release(), kFlavour, "4.2.0", zraStandinProgram());
    EXPECT_EQ(written.size(), 6u);
    const auto names = services::receiverFileNames(kReceiverPlatform);
    const fs::path receiver = release() / "receiver";
    EXPECT_EQ(firstLine(receiver / names.version), "4.2.0");
    // The digest is computed afresh from the package on disk, so a package altered after its MD5
    // file was written would be noticed.
    EXPECT_EQ(firstLine(receiver / names.fullMd5),
              services::md5HexOfFile(receiver / names.fullPackage));
    EXPECT_EQ(firstLine(receiver / names.lightMd5),
              services::md5HexOfFile(receiver / names.lightPackage));
}

}  // namespace
}  // namespace kestro::test
