// The install row: what it decides when an update starts (not selected, up to date, read-only,
// installed), what it shows for lock results, and which selection changes it reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <filesystem>
#include <fstream>

#include "device_update.h"
#include "kestro_test/temporary_machine.h"
#include "language_string.h"
#include "mendor_test_application.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using machine::Shape;

// An upper limit in milliseconds, not a delay: waitForState() returns as soon as a state has
// arrived, and only a row that reports nothing uses up the whole time.
constexpr int kRowWaitMs = 60000;

// Each test builds a row over a simulated stick with row(), lets it decide with start(), and
// collects its reports in states_. The rows belong to the test bodies and are destroyed before the
// fixture, which matters because their signal handler writes into states_.
class DeviceUpdateTest : public testing::Test {
  protected:
    // Qt needs the application object before the first widget is built, and waitForState() runs
    // its event loop.
    static void SetUpTestSuite() { ensureWidgetApplication(); }

    // A stick of `shape` on E holding `files`.
    std::unique_ptr<CDeviceUpdate> row(Shape shape, KestroDeviceType type, bool selected,
                                       const std::map<std::string, std::string>& files = {}) {
        // The device is saved to the machine before its files are written and before the row is
        // built over drive E. Shape and type are separate arguments, so a test can give a row a
        // type that differs from the plugged shape.
        machine_.builder().add(shape, {.drive = "E:"}).save();
        for (const auto& [name, content] : files) {
            const fs::path file = machine_.builder().machine().driveFolder('E') / name;
            fs::create_directories(file.parent_path());
            // Binary mode keeps the content byte for byte. The temporary stream closes at the end
            // of the statement, so the file is complete before the row exists.
            std::ofstream(file, std::ios::binary) << content;
        }
        // The leading 0 is the row's index, which comes back in its selection reports.
        auto made = std::make_unique<CDeviceUpdate>(
            0, 'E', 0x05DD, shape == Shape::Kestro ? 0xE003 : 0x5567, type, QString(), QString(),
            QStringLiteral("Arial"), selected, QString());
        // The row is also the context object, so the connection ends with it. States are appended
        // and not replaced, so a test that builds several rows must clear states_ in between.
        QObject::connect(made.get(), &CDeviceUpdate::sigUpdateResultState, made.get(),
                         [this](int state, uint) { states_.push_back(state); });
        return made;
    }

    // The package folder with one file, as the unpacking leaves it.
    QString package() {
        fs::create_directories(folder_.path() / "usb");
        std::ofstream(folder_.path() / "usb" / "zra.exe") << "new";
        // The folder is handed over with a trailing slash.
        return QString::fromStdString((folder_.path() / "usb").string()) + QLatin1Char('/');
    }

    // The same folder and version are passed for the ZRA and the run package, so a package is
    // available whatever the type of the row.
    void start(CDeviceUpdate& device, const QString& version) {
        const QString folder = package();
        device.startUpdate(folder, QString(), folder, QString(), QString(), version, version,
                           false);
    }

    // Waits for the row's report, with the event loop running.
    bool waitForState() {
        // The loop ends with the first state or at the deadline, and each pass handles events for
        // at most 50 ms. False means that nothing was reported in time. A state that follows the
        // first one is not waited for.
        const QDeadlineTimer deadline(kRowWaitMs);
        while (states_.empty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return !states_.empty();
    }

    TemporaryMachine machine_;
    TemporaryFolder folder_;
    // Every reported result in order of arrival. Tests compare the whole list, so a second report
    // already in it would fail them too.
    std::vector<int> states_;
};

// Gives a text line in place of a real program: versioned("3.9.1") contains "FileVersion=3.9.1",
// which is the version the row compares with the package.
std::string versioned(const char* version) {
    return std::string("# KESTRO-VERSIONINFO FileVersion=") + version + " Translation=0409:04b0\n";
}

TEST_F(DeviceUpdateTest, StartDecidesWhatTheDeviceNeeds) {
    struct Case {
        const char* name;
        bool selected;
        bool withZraIni;
        const char* packageVersion;
        bool writeProtected;
        int state;
        bool installs;
    };
    // The two rows with package 3.9.1 differ only in zra.ini. With it, the row finds the equal
    // version in Apps/zra.exe and is up to date; without it, the installed version is not found
    // and the package is installed.
    const Case cases[] = {
        {"not selected", false, true, "4.0.1", false, UPDATE_RESULT_NOT_SELECTED, false},
        {"older on the stick", true, true, "4.0.1", false, UPDATE_RESULT_INSTALLED, true},
        {"same on the stick", true, true, "3.9.1", false, UPDATE_RESULT_UP_TO_DATE, false},
        {"no zra.ini", true, false, "3.9.1", false, UPDATE_RESULT_INSTALLED, true},
        {"write-protected", true, true, "4.0.1", true, UPDATE_RESULT_READ_ONLY, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The old program lies under Apps while the package puts its zra.exe in the drive's root,
        // so a file in the root proves an installation.
        std::map<std::string, std::string> files{{"Apps/zra.exe", versioned("3.9.1")}};
        if (test.withZraIni) {
            files["zra.ini"] = "[ZRA]\nnwjs=Apps/zra.exe\n";
        }
        // Without this, waitForState() would return at once with the state of the previous case.
        states_.clear();
        std::unique_ptr<CDeviceUpdate> device =
            row(Shape::Kestro, KestroDeviceType::Kestro, test.selected, files);
        // Protection is set after row() has put the files on the stick and before the update
        // starts, since the row must meet it when it decides.
        machine_.builder().volumeState("E:", test.writeProtected).save();
        start(*device, QLatin1String(test.packageVersion));
        ASSERT_TRUE(waitForState());
        EXPECT_EQ(states_, std::vector<int>{test.state});
        EXPECT_EQ(device->resultState(), test.state);
        EXPECT_EQ(fs::exists(machine_.builder().machine().driveFolder('E') / "zra.exe"),
                  test.installs);
        // The files are deleted as well as the device unplugged: a leftover zra.ini would spoil
        // the case without one, and a leftover zra.exe in the root would look like an
        // installation.
        fs::remove_all(machine_.builder().machine().driveFolder('E'));
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

// A KestroEMEA dongle takes the run package, every other device the ZRA package: a device whose
// kind has no package this run is left as it is, whatever the other package.
TEST_F(DeviceUpdateTest, EachDeviceTakesThePackageOfItsKind) {
    struct Case {
        const char* name;
        KestroDeviceType type;
        bool zraPackage;
        bool runPackage;
        int state;
    };
    // The shape is the same in all cases, so the type alone selects the package. Having no package
    // for that type is reported as up to date, not as an error.
    const Case cases[] = {
        {"Kestro, ZRA package", KestroDeviceType::Kestro, true, false, UPDATE_RESULT_INSTALLED},
        {"Kestro, run package only", KestroDeviceType::Kestro, false, true,
         UPDATE_RESULT_UP_TO_DATE},
        {"KestroEMEA, ZRA package only", KestroDeviceType::KestroEMEA, true, false,
         UPDATE_RESULT_UP_TO_DATE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        states_.clear();
        // The stick holds 3.9.1 and the package is 4.0.1, so a usable package would be installed.
        // An up-to-date result can therefore only come from the missing package.
        std::unique_ptr<CDeviceUpdate> device =
            row(Shape::Kestro, test.type, true,
                {{"Apps/zra.exe", versioned("3.9.1")}, {"zra.ini", "[ZRA]\nnwjs=Apps/zra.exe\n"}});
        const QString folder = package();
        const QString version = QStringLiteral("4.0.1");
        // An empty folder means that there is no such package in this run; the first argument is
        // the ZRA package and the third the run package.
        device->startUpdate(test.zraPackage ? folder : QString(), QString(),
                            test.runPackage ? folder : QString(), QString(), QString(), version,
                            version, false);
        ASSERT_TRUE(waitForState());
        EXPECT_EQ(states_, std::vector<int>{test.state});
        EXPECT_EQ(fs::exists(machine_.builder().machine().driveFolder('E') / "zra.exe"),
                  test.state == UPDATE_RESULT_INSTALLED);
        fs::remove_all(machine_.builder().machine().driveFolder('E'));
        machine_.builder().remove(machine_.builder().plugged().back().plugId).save();
    }
}

TEST_F(DeviceUpdateTest, ReadOnlyAndFinishedInstallsShowTheirTexts) {
    installEnglishTexts();
    std::unique_ptr<CDeviceUpdate> device = row(Shape::UsbStick, KestroDeviceType::USB, true);
    machine_.builder().volumeState("E:", true).save();
    // The texts are checked without running the event loop, so the read-only result has to be on
    // display when the start returns.
    start(*device, QStringLiteral("1.0.0"));
    EXPECT_EQ(device->statusText(),
              CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_READ_ONLY));
    EXPECT_TRUE(device->isErrorIconShown());
    device->slot_UpdateProgress(1, 5, 10);
    // The bar counts in tenths of a percent: 650 is shown as 65.
    EXPECT_EQ(device->progressValue(), 650);
    EXPECT_EQ(device->percentText(), QStringLiteral("65"));
    const struct {
        uint state;
        unsigned text;
        bool error;
    } finishes[] = {
        {INSTALL_DONE, CLanguageString::TEXT_STR_ID_UPGRADE_SUCCESS, false},
        {INSTALL_NOTHING_TO_DO, CLanguageString::TEXT_STR_ID_SW_IS_NEW, false},
        {INSTALL_FAILED, CLanguageString::TEXT_STR_ID_INSTALL_FAILED, true},
    };
    // The error icon is still on from the read-only start, so the first case also proves that a
    // successful finish takes it away.
    for (const auto& finish : finishes) {
        SCOPED_TRACE(finish.state);
        device->slot_InstallFinish(finish.state);
        EXPECT_EQ(device->statusText(), CLanguageString::getMultiStr(finish.text));
        EXPECT_EQ(device->isErrorIconShown(), finish.error);
    }
}

TEST_F(DeviceUpdateTest, LockResultsShowTheirTexts) {
    installEnglishTexts();
    std::unique_ptr<CDeviceUpdate> device = row(Shape::UsbStick, KestroDeviceType::KestroWW, true);
    const struct {
        uint32_t result;
        unsigned text;
        bool error;
    } results[] = {
        {LOCK_SETTING_UNLOCKED, CLanguageString::TEXT_STR_ID_UNLOCK_SUCCESS, false},
        {LOCK_SETTING_LOCKED, CLanguageString::TEXT_STR_ID_LOCK_SUCCESS, false},
        {LOCK_SETTING_WRONG_PASSWORD_UNLOCKING, CLanguageString::TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED,
         true},
        {LOCK_SETTING_WRONG_PASSWORD_LOCKING, CLanguageString::TEXT_STR_ID_PW_WRONG_LOCK_FAILED,
         true},
        {LOCK_SETTING_WRITE_FAILED, CLanguageString::TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED, true},
    };
    // One row shows all results in turn, so each must replace the text and icon left by the one
    // before.
    for (const auto& shown : results) {
        SCOPED_TRACE(shown.result);
        device->showLockSettingResult(shown.result, QStringLiteral("Secret12"));
        EXPECT_EQ(device->statusText(), CLanguageString::getMultiStr(shown.text));
        EXPECT_EQ(device->isErrorIconShown(), shown.error);
        EXPECT_FALSE(device->isHidden());
    }
    // No result to show hides the row, while each of the results above left it visible.
    device->showLockSettingResult(LOCK_SETTING_NONE, QString());
    EXPECT_TRUE(device->isHidden());
}

// Only the user's own clicks are reported; the window's changes move the box silently.
TEST_F(DeviceUpdateTest, OnlyUserSelectionChangesAreReported) {
    std::unique_ptr<CDeviceUpdate> device = row(Shape::UsbStick, KestroDeviceType::USB, false);
    std::vector<std::pair<uint, bool>> reported;
    QObject::connect(device.get(), &CDeviceUpdate::sigUpdateDeviceSelectState, device.get(),
                     [&](uint index, bool selected) { reported.emplace_back(index, selected); });
    device->setSelected(true);
    device->updateDeviceState(false, QString());
    EXPECT_TRUE(reported.empty());
    // The first call changes the box and is reported with index 0; the second repeats the state it
    // already has and must add nothing.
    device->slot_DeviceSelectCheckBoxStateChanged(Qt::Checked);
    device->slot_DeviceSelectCheckBoxStateChanged(Qt::Checked);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(reported, (std::vector<std::pair<uint, bool>>{{0u, true}}));
    EXPECT_TRUE(device->isSelected());
}

}  // namespace
}  // namespace kestro::test
