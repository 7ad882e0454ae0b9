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

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"
#include "tarpex_run.h"
#include "zra_standin.h"

namespace {

namespace fs = std::filesystem;
using kestro::machine::Shape;
using kestro::test::TarpexRun;

constexpr char kVolumeName[] = "KESTROZIVE";
constexpr char kPackageName[] = ".kestroZiveZra.zip";
constexpr char kHandOverFlag[] = "kestroToZraFlag~";
constexpr char kRunFlag[] = "appRunning~";

// Arguments after the program name: kept one for one, blanks and quotes included.
const std::vector<std::string> kKeptArguments{"--room", "Room 4 \"east\"", ""};

#ifdef TARPEX_WINDOWS_FLAVOUR
constexpr bool kWindowsFlavour = true;
#else
constexpr bool kWindowsFlavour = false;
#endif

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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TarpexLaunchTest : public testing::Test {
  protected:
    void TearDown() override {
        run_.reset();
        kestro::test::endMachineProcesses();
    }

    // Plugs `shape` with its volume and serves it with the firmware stand-in.
    void plugDongle(Shape shape) {
        machine_.builder().timeFactor(0.05).add(shape, {.drive = "E:", .volume = kVolumeName});
        const auto& description = machine_.builder().save();
        dongle_ = std::make_unique<kestro::dongle::DongleFirmware>(
            description, machine_.builder().plugged().back());
    }

    const kestro::machine::Machine& machine() { return machine_.builder().save(); }

    fs::path volume() { return machine().volumeFolder(machine().volumes().front()); }

    // The data folder of the flavour, on the host.
    fs::path dataFolder() {
        return kWindowsFlavour ? machine().publicFolder() / "Velmo"
                               : machine().homeFolder() / ".Velmo";
    }

    // The program's folder inside `base`, as each flavour ships it.
    static fs::path programFolderIn(const fs::path& base) {
        return kWindowsFlavour ? base / "tarpex" : base / "tarpex.app" / "Contents" / "MacOS";
    }
    static std::string programName() { return kWindowsFlavour ? "tarpex.exe" : "tarpex"; }

    // The folder tarpex names to the application ("-p=..."), for a program in `folder` on the
    // dongle volume.
    static std::string programFolderArgument(const std::string& relativeFolder) {
        return kWindowsFlavour ? "-p=E:/" + relativeFolder
                               : std::string("-p=/Volumes/") + kVolumeName + "/" + relativeFolder;
    }

    void installApplication(const std::string& version) {
        kestro::test::installZraStandin(dataFolder(), version,
                                        kWindowsFlavour
                                            ? kestro::test::ZraInstallForm::WindowsExecutable
                                            : kestro::test::ZraInstallForm::MacBundle);
    }

    void placePackage() {
        fs::create_directories(dataFolder());
        std::ofstream(dataFolder() / kPackageName) << "package";
    }

    // Starts tarpex from `folder` with the kept arguments.
    void start(const fs::path& folder, bool withLibrary = true) {
        kestro::test::installTarpex(folder, programName(), withLibrary);
        run_ = std::make_unique<TarpexRun>(folder / programName(), kKeptArguments, outputFile());
    }

    fs::path outputFile() { return machine_.root() / "tarpex-output.txt"; }

    std::vector<kestro::test::ZraStart> starts() {
        return kestro::test::zraStarts(machine_.root());
    }

    // Checks the end that the run took.
    void expectOutcome(Outcome expected, const std::vector<std::string>& startArguments = {}) {
        SCOPED_TRACE(toString(expected));
        if (expected == Outcome::DirectStart || expected == Outcome::NothingAtAll) {
            ASSERT_EQ(run_->waitForExit(), 0) << readFile(outputFile());
            // The started application makes the run flag itself; the windows log their
            // construction.
            EXPECT_EQ(readFile(outputFile()).find("MainWindow::MainWindow()"), std::string::npos);
            if (expected == Outcome::NothingAtAll) {
                EXPECT_FALSE(fs::exists(dataFolder() / kRunFlag));
            }
        } else {
            // A window shows itself by the run flag, and stays until it is closed.
            EXPECT_TRUE(kestro::test::waitUntil([&] {
                return fs::exists(dataFolder() / kRunFlag);
            })) << readFile(outputFile());
            EXPECT_TRUE(run_->running());
            run_->end();
        }
        if (expected == Outcome::DirectStart) {
            EXPECT_TRUE(fs::exists(dataFolder() / kHandOverFlag));
            ASSERT_TRUE(kestro::test::waitUntil([&] { return !starts().empty(); }))
                << readFile(outputFile());
            ASSERT_EQ(starts().size(), 1u);
            EXPECT_EQ(starts().front().arguments, startArguments);
        } else {
            EXPECT_FALSE(fs::exists(dataFolder() / kHandOverFlag));
            EXPECT_TRUE(starts().empty());
        }
        const std::string output = readFile(outputFile());
        if (expected == Outcome::MainWindow) {
            EXPECT_NE(output.find("MainWindow::MainWindow()"), std::string::npos);
        }
        if (expected == Outcome::MessageWindow) {
            EXPECT_NE(output.find("This device model is invaild for this software"),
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

    static std::string relativeProgramFolder() {
        return kWindowsFlavour ? "tarpex" : "tarpex.app/Contents/MacOS";
    }

    kestro::test::TemporaryMachine machine_;
    std::unique_ptr<kestro::dongle::DongleFirmware> dongle_;
    std::unique_ptr<TarpexRun> run_;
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
    plugDongle(testCase.shape);
    if (testCase.installedVersion) {
        installApplication(*testCase.installedVersion);
    }
    if (testCase.packageWaiting) {
        placePackage();
    }
    start(programFolderIn(volume()));
    expectOutcome(testCase.outcome, directStartArguments(relativeProgramFolder()));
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
    plugDongle(GetParam().shape);
    installApplication("4.0.1");
    start(programFolderIn(volume()));
    expectOutcome(Outcome::MessageWindow);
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
    plugDongle(Shape::KestroEmeaVx20);
    installApplication("4.0.1");
    start(programFolderIn(machine().systemDriveFolder() / "Tools"));
    expectOutcome(Outcome::MessageWindow);
}

// ---- Library missing ----

TEST_F(TarpexLaunchTest, WithoutItsLibraryEndsAtOnceWithoutWindowOrStart) {
    plugDongle(Shape::KestroEmeaVx20);
    installApplication("4.0.1");
    start(programFolderIn(volume()), /*withLibrary=*/false);
    expectOutcome(Outcome::NothingAtAll);
    EXPECT_NE(readFile(outputFile()).find("load library failed"), std::string::npos);
}

// A program folder whose path is longer than the first buffer for the executable's name: the
// folder is still found, the library loads from it and the application is told it.
TEST_F(TarpexLaunchTest, FromADeepFolderFindsItsFolder) {
    plugDongle(Shape::KestroEmeaVx10);
    installApplication("4.0.1");
    std::string relative;
    for (int i = 0; i < 30; ++i) {
        relative += (i == 0 ? "" : "/") + std::string("folder_") + std::to_string(i);
    }
    start(volume() / relative);
    std::vector<std::string> expected = directStartArguments(relative);
    expectOutcome(Outcome::DirectStart, expected);
}

}  // namespace
