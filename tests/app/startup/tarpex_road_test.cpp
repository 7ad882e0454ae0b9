// tarpex on its road from the dongle to the streaming application, end to end: a process of the
// simulated machine, started from the dongle volume, against the real service library, the
// dongle firmware stand-in, the update service stand-in and the release that kestro-zra-package
// writes around the streaming application stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kestro/services/update_service.h"
#include "kestro/zra/zra_package.h"
#include "tarpex_machine_fixture.h"
#include "updater_fixture.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

constexpr char kVersion[] = "4.1.0";
constexpr zra::PackageFlavour kFlavour =
    kWindowsFlavour ? zra::PackageFlavour::Windows : zra::PackageFlavour::Mac;
// The streaming application stand-in stays this long before its run flag comes back: the start
// page stays meanwhile.
constexpr char kSlowStart[] = "60000";
// Zero bytes of resources that the application carries: small to download, long to unpack, so
// the install page stays a while.
constexpr uint64_t kLargeResources = 64ull << 20;

class TarpexRoadTest : public TarpexMachineFixture {
  protected:
    TarpexRoadTest() : service_(testCertificate("server.pem"), testCertificate("server.key")) {
        ::setenv("TARPEX_UPDATE_SERVER", service_.baseAddress().c_str(), 1);
        ::setenv("TARPEX_UPDATE_FALLBACK", service_.baseAddress().c_str(), 1);
        ::setenv("TARPEX_UPDATE_CA_FILE", testCertificate("ca.pem").c_str(), 1);
        ::unsetenv("KESTRO_ZRA_RUN_FLAG_DELAY_MS");
    }

    // The service offers this build's release of the stand-in, with `resourceBytes` of
    // resources; returns the offered package.
    services::OfferedPackage offerRelease(uint64_t resourceBytes = 0) {
        zra::writeRelease(work_.path(), kFlavour, kVersion, zraStandinProgram(), resourceBytes);
        services::OfferedPackage package{
            .productCode = kProductCode,
            .version = kVersion,
            .file = work_.path() / "service" / (std::string(kProductCode) + ".zip")};
        service_.offer(package);
        return package;
    }

    void startFromDongle() {
        const fs::path folder = programFolderIn(volume());
        start(folder, {"--room", "Room 4"});
#ifdef TARPEX_WINDOWS_FLAVOUR
        // The desktop-composition helper beside the program.
        fs::copy_file(KESTRO_AEROWRAP_LIBRARY, folder / "aerowrap.dll",
                      fs::copy_options::overwrite_existing);
#endif
    }

    // The folder the program names to the application: its own folder on the dongle, as the
    // platform writes it.
    static std::string programFolderArgument() {
        return kWindowsFlavour
                   ? "-p=E:/" + relativeProgramFolder()
                   : std::string("-p=/Volumes/") + kVolumeName + "/" + relativeProgramFolder();
    }

    TemporaryFolder work_;
    services::UpdateService service_;
};

// ---- The service road ----

TEST_F(TarpexRoadTest, ServiceRoadInstallsStartsTheApplicationAndEndsThenStartsItDirectly) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(Shape::KestroEmeaVx20));
    const services::OfferedPackage package = offerRelease();
    startFromDongle();
    // The window closes once the application runs, which ends the program.
    ASSERT_EQ(run_->waitForExit(std::chrono::seconds(120)), 0) << output();
    EXPECT_NE(output().find("slot_UpdateCheckNewVersionResult : result = 0"), std::string::npos)
        << output();
    EXPECT_NE(output().find("slot_UpdateDownloadUpdateResult success"), std::string::npos);
    const auto requests = service_.http().requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(),
                        std::string(services::kFileTargetPrefix) + std::to_string(package.infoId)),
              requests.end());
    // The application that runs is the one installed from the package, started with the
    // program's folder and the kept arguments; the package is gone.
    ASSERT_EQ(starts().size(), 1u);
    std::vector<std::string> expected{programFolderArgument(), "--room", "Room 4"};
    if (kWindowsFlavour) {
        expected.insert(expected.begin(), "ManualProtection");
    }
    EXPECT_EQ(starts()[0].arguments, expected);
    EXPECT_TRUE(fs::exists(dataFolder() / kRunFlag));
    EXPECT_FALSE(fs::exists(dataFolder() / ".kestroZiveZra.zip"));

    // Started again, it finds the application installed and starts it without a window.
    endMachineProcesses();
    startFromDongle();
    ASSERT_EQ(run_->waitForExit(), 0) << output();
    EXPECT_EQ(output().find("MainWindow::MainWindow()"), std::string::npos);
    // The start is detached: the application may come up after the program has ended.
    ASSERT_TRUE(waitUntil([&] { return starts().size() == 2; })) << output();
    EXPECT_EQ(starts()[1].arguments, expected);
}

// ---- Pulling the dongle out ends the program on every window it stays on ----

class UnplugTest;

struct UnplugCase {
    const char* name;

    friend void PrintTo(const UnplugCase& testCase, std::ostream* out) { *out << testCase.name; }

    Shape shape;
    // Sets the peers up so that the program stays on the window.
    std::function<void(UnplugTest&)> prepare;
    // True once the program shows the window.
    std::function<bool(UnplugTest&)> shown;
};

class UnplugTest : public TarpexRoadTest, public testing::WithParamInterface<UnplugCase> {
  public:
    using TarpexRoadTest::offerRelease;
    using TarpexRoadTest::service_;
    using TarpexRoadTest::starts;

    bool outputHas(const std::string& text) { return output().find(text) != std::string::npos; }
};

TEST_P(UnplugTest, EndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(GetParam().shape));
    GetParam().prepare(*this);
    startFromDongle();
    ASSERT_TRUE(waitUntil([&] { return GetParam().shown(*this); }, std::chrono::seconds(60)))
        << output();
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
    testing::Values(
        UnplugCase{"MessageWindow", Shape::KestroLaVx20, [](UnplugTest&) {},
                   [](UnplugTest& test) {
                       return test.outputHas("This device model is invaild for this software");
                   }},
        // The service's package stalls half way: the download page stays.
        UnplugCase{"DownloadPage", Shape::KestroEmeaVx20,
                   [](UnplugTest& test) {
                       const auto package = test.offerRelease();
                       services::Answer stalled = services::Answer::ofFile(package.file);
                       stalled.stallAfter = fs::file_size(package.file) / 2;
                       test.service_.http().route(std::string(services::kFileTargetPrefix) +
                                                      std::to_string(package.infoId),
                                                  stalled);
                   },
                   [](UnplugTest& test) {
                       return test.service_.http().waitForStall(std::chrono::milliseconds(0));
                   }},
        // No package anywhere and the dongle joined to no network: pairing failed.
        UnplugCase{"PairingFailedPage", Shape::KestroEmeaVx20,
                   [](UnplugTest& test) { test.service_.offerNothing(kProductCode); },
                   [](UnplugTest& test) { return test.outputHas("drawPairingFailedUIPage"); }},
        // The application unpacks for a while: the install page stays. Should the unpacking end
        // before the removal is heard, the start page stays instead (the application comes up
        // slowly), so the program is still there to be ended.
        UnplugCase{"InstallPage", Shape::KestroEmeaVx20,
                   [](UnplugTest& test) {
                       ::setenv("KESTRO_ZRA_RUN_FLAG_DELAY_MS", kSlowStart, 1);
                       test.offerRelease(kLargeResources);
                   },
                   [](UnplugTest& test) {
                       return test.outputHas("slot_UpdateDownloadUpdateResult success");
                   }},
        // The application takes its time to come up: the start page stays.
        UnplugCase{"StartPage", Shape::KestroEmeaVx20,
                   [](UnplugTest& test) {
                       ::setenv("KESTRO_ZRA_RUN_FLAG_DELAY_MS", kSlowStart, 1);
                       test.offerRelease();
                   },
                   [](UnplugTest& test) { return !test.starts().empty(); }}),
    [](const testing::TestParamInfo<UnplugCase>& info) { return info.param.name; });

// ---- One module's messages alone; the lines bare unless the user's pattern names more ----

// Starts of lines tarpex prints on its way to the pairing page, one per module.
constexpr char kMainLine[] = "This device model = 4";
constexpr char kUiLine[] = "MainWindow::MainWindow()";
constexpr char kUpdaterLine[] = "CZRAUpdateHandler : qsUrl = ";
constexpr char kWifiHandlerLine[] =
    "CWifiKestroHandler::slot_WifiKestroResponseCode : responseCode = ";

struct LogRulesCase {
    const char* name;

    friend void PrintTo(const LogRulesCase& testCase, std::ostream* out) { *out << testCase.name; }

    const char* rules;    // QT_LOGGING_RULES; none: as the program ships
    const char* pattern;  // QT_MESSAGE_PATTERN; none: the program's bare lines
    std::vector<std::string> printed;
    // Lines the program prints before any of `printed` when every module logs.
    std::vector<std::string> silent;
};

class LogRulesTest : public TarpexRoadTest, public testing::WithParamInterface<LogRulesCase> {
  protected:
    // True when a line of the output starts with `start`: nothing is put in front of it.
    bool printsLine(const std::string& start) {
        return ("\n" + output()).find("\n" + start) != std::string::npos;
    }
};

TEST_P(LogRulesTest, PrintsTheChosenModules) {
    const LogRulesCase& testCase = GetParam();
    plugDongle(Shape::KestroEmeaVx20);
    service_.offerNothing(kProductCode);
    if (testCase.rules != nullptr) {
        ::setenv("QT_LOGGING_RULES", testCase.rules, 1);
    }
    if (testCase.pattern != nullptr) {
        ::setenv("QT_MESSAGE_PATTERN", testCase.pattern, 1);
    }
    startFromDongle();
    ::unsetenv("QT_LOGGING_RULES");
    ::unsetenv("QT_MESSAGE_PATTERN");
    for (const std::string& line : testCase.printed) {
        EXPECT_TRUE(waitUntil([&] { return printsLine(line); }, std::chrono::seconds(60)))
            << line << "\n"
            << output();
    }
    for (const std::string& line : testCase.silent) {
        EXPECT_EQ(output().find(line), std::string::npos) << line << "\n" << output();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LogRulesTest,
    testing::Values(LogRulesCase{"AsShipped",
                                 nullptr,
                                 nullptr,
                                 {kMainLine, kUiLine, kUpdaterLine, kWifiHandlerLine},
                                 {}},
                    LogRulesCase{"UserInterfaceAlone",
                                 "*.debug=false;kestro.tarpex.ui.debug=true",
                                 nullptr,
                                 {kUiLine},
                                 {kMainLine}},
                    LogRulesCase{"UpdaterAlone",
                                 "*.debug=false;kestro.tarpex.update.debug=true",
                                 nullptr,
                                 {kUpdaterLine},
                                 {kMainLine, kUiLine}},
                    LogRulesCase{"WifiHandlerAlone",
                                 "*.debug=false;kestro.tarpex.wifi.debug=true",
                                 nullptr,
                                 {kWifiHandlerLine},
                                 {kMainLine, kUiLine}},
                    LogRulesCase{"CategoryInTheUsersPattern",
                                 nullptr,
                                 "%{category}: %{message}",
                                 {std::string("kestro.tarpex.main: ") + kMainLine,
                                  std::string("kestro.tarpex.ui: ") + kUiLine},
                                 {}}),
    [](const testing::TestParamInfo<LogRulesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kestro::test
