// The update run's pages: download progress, the failures of the check, the download and the
// unpacking, the counting of the rows' results into the result pages and the LEDs, and the busy
// flag that keeps the window open while installs run.
#include <QCheckBox>
#include <QProgressBar>
#include <QTest>

#include "device_update.h"
#include "language_string.h"
#include "tool_window_fixture.h"
#include "window_pages.h"
#include "zra_update_handler.h"

namespace kestro::test {
namespace {

using machine::Shape;

const QString kFolders[] = {QStringLiteral("C:/Temp/zra"), QStringLiteral("C:/Temp/zra/fw"),
                            QStringLiteral("C:/Temp/run"), QStringLiteral("C:/Temp/run/fw"),
                            QStringLiteral("C:/Temp/one")};

class UpdateRunTest : public ToolWindowTest {
  protected:
    // Two plain dongles listed and selected.
    void listTwoDongles() {
        first_ = plug(Shape::Kestro, "E");
        second_ = plug(Shape::Kestro, "F");
        window_->show();
        ASSERT_NO_FATAL_FAILURE(scan());
    }
    bool shows(unsigned id) const { return showsText(*window_, toolText(id)); }
    QList<CDeviceUpdate*> rows() const { return window_->findChildren<CDeviceUpdate*>(); }
    // Clicks Upgrade, then ends the package worker and drops what it reported and the window
    // has not taken yet: the test plays the worker's part through the window's slots.
    void upgradeWithoutWorker() {
        ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
        CZRAUpdateHandler::getInstance()->stopAndWait();
        QCoreApplication::removePostedEvents(window_.get(), QEvent::MetaCall);
    }
    // A run whose check and download succeed and whose unpacking reports `zraFolder` (empty:
    // the package held no application) and the other folders, played from the Upgrade button.
    void runWithUnpacked(const QString& zraFolder) {
        ASSERT_NO_FATAL_FAILURE(upgradeWithoutWorker());
        ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
        window_->slot_UpdateCheckNewVersionResult(0);
        window_->slot_UpdateDownloadUpdateResult(true, QStringLiteral("4.1.0"), QString());
        ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_UNZIP_STARTING));
        window_->slot_UnzipUpdateFileResult(true, zraFolder, kFolders[1], kFolders[2], kFolders[3],
                                            kFolders[4]);
    }
    void scanAgain() {
        ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_UPDATE); }, kPageWait));
    }

    dongle::DongleFirmware* first_ = nullptr;
    dongle::DongleFirmware* second_ = nullptr;
};

// The rows' reports decide the page and the LEDs: without a package for the devices' kind they
// are up to date; a write-protected volume cannot be updated, which fails the run and turns that
// dongle's LEDs to the error state; an unselected device takes no part.
TEST_F(UpdateRunTest, RowResultsChooseTheResultPage) {
    listTwoDongles();
    // As a first run's unpacking reports it, without a ZRA package.
    ASSERT_NO_FATAL_FAILURE(runWithUnpacked(QString()));
    ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_ALL_IS_NEW));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_UNPLUG_ALL_KESTRO));
    EXPECT_EQ(selectAll(), nullptr);
    saveToolScreenshot(*window_, "run-all-current");
    for (dongle::DongleFirmware* dongle : {first_, second_}) {
        ASSERT_TRUE(dongle->keypad()->waitForReports(3, kReportWait));
        EXPECT_EQ(dongle->keypad()->led(4).mode, dongle::LedMode::Off);
    }

    machine_.builder().volumeState("F:", true).save();
    ASSERT_NO_FATAL_FAILURE(scanAgain());
    rows().front()->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(showsText(*window_, selectedText(1)));
    ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*first_, "E"));
    ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*second_, "F"));
    const size_t firstBefore = first_->keypad()->ledCommands();
    const size_t secondBefore = second_->keypad()->reportsSeen();
    ASSERT_NO_FATAL_FAILURE(runWithUnpacked(kFolders[0]));
    ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_READ_ONLY));
    EXPECT_EQ(selectAll(), nullptr);
    saveToolScreenshot(*window_, "run-failed");
    // Normal, then the error state.
    ASSERT_TRUE(second_->keypad()->waitForReports(secondBefore + 2, kReportWait));
    EXPECT_EQ(second_->keypad()->led(4).mode, dongle::LedMode::On);
    // The unselected dongle was sent nothing during the run: only the marker came after it.
    ASSERT_NO_FATAL_FAILURE(waitForEarlierReports(*first_, "E"));
    EXPECT_EQ(first_->keypad()->ledCommands(), firstBefore + 1);
}

// A later run starts the installs at once (its package is unpacked already); the window stays
// open until the last row has reported.
TEST_F(UpdateRunTest, InstallsStartedAtOnceKeepTheWindowOpen) {
    plug(Shape::UsbStick, "E");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(runWithUnpacked(QString()));
    ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_ALL_IS_NEW));
    // The first run that unpacks a ZRA package: the row installs on its thread.
    ASSERT_NO_FATAL_FAILURE(scanAgain());
    ASSERT_NO_FATAL_FAILURE(runWithUnpacked(kFolders[0]));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_SCAN); }, kPageWait));
    ASSERT_NO_FATAL_FAILURE(scanAgain());

    // The streaming application ends before the installs replace its files; other programs
    // go on.
    startProcesses({"Orbalo.exe", "raskett.exe"});
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    EXPECT_EQ(runningImages(), std::vector<std::string>{"raskett.exe"});
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE));
    saveToolScreenshot(*window_, "run-installing");
    // The row's install thread reports through the event loop, which may have run already: the
    // window closes exactly when the result page shows, and not before.
    const bool reported = shows(CLanguageString::TEXT_STR_ID_SCAN);
    EXPECT_EQ(window_->close(), reported);
    EXPECT_EQ(window_->isVisible(), !reported);
    if (!reported) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_SCAN); }, kPageWait));
        EXPECT_TRUE(window_->close());
    }
}

TEST_F(UpdateRunTest, DownloadProgressShowsLargePackages) {
    plug(Shape::UsbStick, "E");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(upgradeWithoutWorker());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    window_->slot_UpdateNewVersionDownloadProgress(QStringLiteral(
        R"({"totalBytes":"3200000000","downloadedBytes":2400000000,"downloadPercentage":0.75,)"
        R"("elapsedTime":12})"));
    auto* const bar = visibleChild<QProgressBar>(*window_);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 750);
    for (const char* text : {"75", "%,", "2288.8MB", "/ 3051.7MB"}) {
        EXPECT_TRUE(showsText(*window_, QLatin1String(text))) << text;
    }
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_PROGRESS));
    saveToolScreenshot(*window_, "run-downloading");
    // Text that is no JSON object changes nothing.
    for (const char* noObject : {"[1,2]", "{\"totalBytes\":", "progress"}) {
        window_->slot_UpdateNewVersionDownloadProgress(QLatin1String(noObject));
    }
    EXPECT_EQ(bar->value(), 750);
    EXPECT_TRUE(showsText(*window_, QStringLiteral("2288.8MB")));
}

// Each failure ends the run on its page: a failed check offers Upgrade again, a failed download
// a new scan; a failed unpacking lets the window close again.
TEST_F(UpdateRunTest, FailuresEndTheRunOnTheirPages) {
    plug(Shape::UsbStick, "E");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(upgradeWithoutWorker());
    window_->slot_UpdateCheckNewVersionResult(1);
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SCAN));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_UPDATE));
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    saveToolScreenshot(*window_, "run-check-failed");

    ASSERT_NO_FATAL_FAILURE(upgradeWithoutWorker());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    window_->slot_UpdateCheckNewVersionResult(0);
    window_->slot_UpdateDownloadUpdateResult(false, QString(), QString());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_UPDATE));

    ASSERT_NO_FATAL_FAILURE(scanAgain());
    ASSERT_NO_FATAL_FAILURE(upgradeWithoutWorker());
    window_->slot_UpdateCheckNewVersionResult(0);
    window_->slot_UpdateDownloadUpdateResult(true, QStringLiteral("2.1"), QString());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_UNZIP_STARTING));
    saveToolScreenshot(*window_, "run-unpacking");
    EXPECT_FALSE(window_->close());
    window_->slot_UnzipUpdateFileResult(false, {}, {}, {}, {}, {});
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    EXPECT_TRUE(window_->close());
}

// Closing while the worker checks or downloads ends the worker before the window goes.
TEST_F(UpdateRunTest, ClosingDuringTheCheckEndsTheWorker) {
    plug(Shape::UsbStick, "E");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(CZRAUpdateHandler::getInstance()->isFinished());
}

}  // namespace
}  // namespace kestro::test
