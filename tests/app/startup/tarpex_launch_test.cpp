// tarpex started from a dongle volume of a simulated machine, with the dongle firmware stand-in
// serving the dongle and the streaming application stand-in installed (or not) in the data
// folder: which of its three ends it takes, and what it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tarpex_machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::Shape;
using kestro::test::kRunFlag;
using kestro::test::kWindowsFlavour;
using kestro::test::readFile;

constexpr char kPackageName[] = ".kestroZiveZra.zip";
constexpr char kHandOverFlag[] = "kestroToZraFlag~";

// Arguments after the program name: kept one for one, blanks and quotes included.
const std::vector<std::string> kKeptArguments{"--room", "Room 4 \"east\"", ""};

enum class Outcome { DirectStart, MainWindow, MessageWindow, NothingAtAll };

std::string toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::DirectStart:
            return "DirectStart";
        case Outcome::MainWindow:
            return "MainWindow";
        case Outcome::MessageWindow:
            return "MessageWindow";
        case Outcome::NothingAtAll:
            return "NothingAtAll";
    }
    return "?";
}

class TarpexLaunchTest : public kestro::test::TarpexMachineFixture {
  protected:
    // The folder tarpex names to the application ("-p=..."), for a program in `folder` on the
    // dongle volume.
    static std::string programFolderArgument(const std::string& relativeFolder) {
        return kWindowsFlavour
                   ? "-p=E:/" + relativeFolder
                   : std::string("-p=/Volumes/") + kestro::test::kVolumeName + "/" + relativeFolder;
    }

    void placePackage() {
        fs::create_directories(dataFolder());
        std::ofstream(dataFolder() / kPackageName) << "package";
    }

    // Starts tarpex from `folder` with the kept arguments.
    void start(const fs::path& folder, bool withLibrary = true) {
        TarpexMachineFixture::start(folder, kKeptArguments, withLibrary);
    }

    // Checks the end that the run took.
    void expectOutcome(Outcome expected, const std::vector<std::string>& startArguments = {}) {
        SCOPED_TRACE(toString(expected));
        if (expected == Outcome::DirectStart || expected == Outcome::NothingAtAll) {
            ASSERT_EQ(run_->waitForExit(), 0) << output();
            // The started application makes the run flag itself; the windows log their
            // construction.
            EXPECT_EQ(output().find("MainWindow::MainWindow()"), std::string::npos);
            if (expected == Outcome::NothingAtAll) {
                EXPECT_FALSE(fs::exists(dataFolder() / kRunFlag));
            }
        } else {
            // A window shows itself by the run flag, and stays until it is closed.
            EXPECT_TRUE(kestro::test::waitUntil([&] {
                return fs::exists(dataFolder() / kRunFlag);
            })) << output();
            EXPECT_TRUE(run_->running());
            run_->end();
        }
        if (expected == Outcome::DirectStart) {
            EXPECT_TRUE(fs::exists(dataFolder() / kHandOverFlag));
            ASSERT_TRUE(kestro::test::waitUntil([&] { return !starts().empty(); })) << output();
            ASSERT_EQ(starts().size(), 1u);
            EXPECT_EQ(starts().front().arguments, startArguments);
        } else {
            EXPECT_FALSE(fs::exists(dataFolder() / kHandOverFlag));
            EXPECT_TRUE(starts().empty());
        }
        const std::string text = output();
        if (expected == Outcome::MainWindow) {
            EXPECT_NE(text.find("MainWindow::MainWindow()"), std::string::npos);
        }
        if (expected == Outcome::MessageWindow) {
            EXPECT_NE(text.find("This device model is invaild for this software"),
                      std::string::npos);
        }
    }

    std::vector<std::string> directStartArguments(const std::string& relativeFolder) {
        std::vector<std::string> arguments;
        if (kWindowsFlavour) {
            arguments.push_back("ManualProtection");
        }
        arguments.push_back(programFolderArgument(relativeFolder));
        arguments.insert(arguments.end(), kKeptArguments.begin(), kKeptArguments.end());
        return arguments;
    }
};

// ---- Model 4 (KestroZive), the one model the program serves ----

struct Model4Case {
    const char* name;

    friend void PrintTo(const Model4Case& testCase, std::ostream* out) { *out << testCase.name; }

    Shape shape;
    std::optional<std::string> installedVersion;  // none: not installed
    bool packageWaiting;
    Outcome outcome;
};

class Model4LaunchTest : public TarpexLaunchTest, public testing::WithParamInterface<Model4Case> {};

TEST_P(Model4LaunchTest, TakesTheEndOfItsCase) {
    const Model4Case& testCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(plugDongle(testCase.shape));
    if (testCase.installedVersion) {
        installApplication(*testCase.installedVersion);
    }
    if (testCase.packageWaiting) {
        placePackage();
    }
    start(programFolderIn(volume()));
    ASSERT_NO_FATAL_FAILURE(
        expectOutcome(testCase.outcome, directStartArguments(relativeProgramFolder())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Model4LaunchTest,
    testing::Values(
        // 0x05DD/0xE013: the installed version must be known and at least 4.0.1.
        Model4Case{"Vx20Version401", Shape::KestroEmeaVx20, "4.0.1", false, Outcome::DirectStart},
        Model4Case{"Vx20Version4011", Shape::KestroEmeaVx20, "4.0.1.1", false,
                   Outcome::DirectStart},
        Model4Case{"Vx20Version400", Shape::KestroEmeaVx20, "4.0.0", false, Outcome::MainWindow},
        Model4Case{"Vx20EmptyVersion", Shape::KestroEmeaVx20, "", false, Outcome::MainWindow},
        // Every other product id starts whatever is installed.
        Model4Case{"Vx10AnyVersion", Shape::KestroEmeaVx10, "3.0.0", false, Outcome::DirectStart},
        Model4Case{"Vx10EmptyVersion", Shape::KestroEmeaVx10, "", false, Outcome::DirectStart},
        // A waiting package wins over an installed application.
        Model4Case{"PackageWaiting", Shape::KestroEmeaVx20, "4.0.1", true, Outcome::MainWindow},
        Model4Case{"ApplicationMissing", Shape::KestroEmeaVx20, std::nullopt, false,
                   Outcome::MainWindow},
        Model4Case{"Vx10ApplicationMissing", Shape::KestroEmeaVx10, std::nullopt, false,
                   Outcome::MainWindow}),
    [](const testing::TestParamInfo<Model4Case>& info) { return info.param.name; });

// ---- Any other model: the message window ----

struct OtherModelCase {
    const char* name;

    friend void PrintTo(const OtherModelCase& testCase, std::ostream* out) {
        *out << testCase.name;
    }

    Shape shape;
};

class OtherModelLaunchTest : public TarpexLaunchTest,
                             public testing::WithParamInterface<OtherModelCase> {};

TEST_P(OtherModelLaunchTest, ShowsTheMessageWindowAndStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(GetParam().shape));
    installApplication("4.0.1");
    start(programFolderIn(volume()));
    ASSERT_NO_FATAL_FAILURE(expectOutcome(Outcome::MessageWindow));
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherModelLaunchTest,
                         testing::Values(OtherModelCase{"KestroX", Shape::KestroLaVx20},
                                         OtherModelCase{"KestroWw", Shape::KestroWwVx20},
                                         OtherModelCase{"PlainKestro", Shape::Kestro},
                                         OtherModelCase{"OtherUsbStick", Shape::UsbStick}),
                         [](const testing::TestParamInfo<OtherModelCase>& info) {
                             return info.param.name;
                         });

TEST_F(TarpexLaunchTest, FromTheSystemDriveShowsTheMessageWindow) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(Shape::KestroEmeaVx20));
    installApplication("4.0.1");
    start(programFolderIn(machine().systemDriveFolder() / "Tools"));
    ASSERT_NO_FATAL_FAILURE(expectOutcome(Outcome::MessageWindow));
}

// ---- Library missing ----

TEST_F(TarpexLaunchTest, WithoutItsLibraryEndsAtOnceWithoutWindowOrStart) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(Shape::KestroEmeaVx20));
    installApplication("4.0.1");
    start(programFolderIn(volume()), /*withLibrary=*/false);
    ASSERT_NO_FATAL_FAILURE(expectOutcome(Outcome::NothingAtAll));
    EXPECT_NE(readFile(outputFile()).find("load library failed"), std::string::npos);
}

// A program folder whose path is longer than the first buffer for the executable's name: the
// folder is still found, the library loads from it and the application is told it.
TEST_F(TarpexLaunchTest, FromADeepFolderFindsItsFolder) {
    ASSERT_NO_FATAL_FAILURE(plugDongle(Shape::KestroEmeaVx10));
    installApplication("4.0.1");
    std::string relative;
    for (int i = 0; i < 30; ++i) {
        relative += (i == 0 ? "" : "/") + std::string("folder_") + std::to_string(i);
    }
    start(volume() / relative);
    std::vector<std::string> expected = directStartArguments(relative);
    ASSERT_NO_FATAL_FAILURE(expectOutcome(Outcome::DirectStart, expected));
}

}  // namespace
