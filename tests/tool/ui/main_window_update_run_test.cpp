// The update run's pages: download progress, the failures of the check, the download and the
// unpacking, the counting of the rows' results into the result pages and the LEDs, and the busy
// flag that keeps the window open while installs run.
#include <QProgressBar>
#include <QTest>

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
        scan();
    }
    // The worker reports a successful unpacking: the installs start.
    void unpacked() {
        window_->slot_UnzipUpdateFileResult(true, kFolders[0], kFolders[1], kFolders[2],
                                            kFolders[3], kFolders[4]);
    }
    bool shows(unsigned id) const { return showsText(*window_, toolText(id)); }

    dongle::DongleFirmware* first_ = nullptr;
    dongle::DongleFirmware* second_ = nullptr;
};

// The rows' reports decide the page; a failed device's LEDs turn to the error state.
TEST_F(UpdateRunTest, RowResultsChooseTheResultPage) {
    struct Case {
        int first;
        int second;
        unsigned text;  // the result text
        bool secondInError;
    };
    const Case cases[] = {
        {1, 1, CLanguageString::TEXT_STR_ID_INSTALL_SUCCESS, false},
        {0, 0, CLanguageString::TEXT_STR_ID_ALL_IS_NEW, false},
        // Not selected counts as both successful and up to date.
        {4, 0, CLanguageString::TEXT_STR_ID_ALL_IS_NEW, false},
        {1, 0, CLanguageString::TEXT_STR_ID_INSTALL_SUCCESS, false},
        {1, 2, CLanguageString::TEXT_STR_ID_INSTALL_FAILED, true},
        {0, 3, CLanguageString::TEXT_STR_ID_INSTALL_FAILED, true},
    };
    listTwoDongles();
    unpacked();
    window_->slot_UpdateResultState(1, 0);
    window_->slot_UpdateResultState(1, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.first << " " << test.second);
        // A later run uses the unpacked folders and starts the installs at once.
        ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_UPDATE); }, kPageWait));
        ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
        EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE));
        EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
        EXPECT_EQ(window_->size(), QSize(500, 2 * 55 + 220));

        const size_t before = second_->keypad()->ledCommands();
        window_->slot_UpdateResultState(test.first, 0);
        EXPECT_FALSE(shows(test.text));
        window_->slot_UpdateResultState(test.second, 1);
        EXPECT_TRUE(shows(test.text));
        saveToolScreenshot(*window_, "run-result-" + std::to_string(test.text));
        EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE));
        EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SCAN));
        EXPECT_EQ(shows(CLanguageString::TEXT_STR_ID_UNPLUG_ALL_KESTRO), !test.secondInError);
        const size_t written = test.secondInError ? 2 : 1;
        ASSERT_TRUE(second_->keypad()->waitForReports(before + written, kReportWait));
        EXPECT_EQ(second_->keypad()->led(4).mode,
                  test.secondInError ? dongle::LedMode::On : dongle::LedMode::Off);
    }
}

// Installs started without a download (the folders are known from a first run) keep the
// window open until the last row reports; reports for rows that do not exist count nothing.
TEST_F(UpdateRunTest, InstallsStartedAtOnceKeepTheWindowOpen) {
    listTwoDongles();
    unpacked();
    window_->slot_UpdateResultState(1, 0);
    window_->slot_UpdateResultState(1, 1);
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_UPDATE); }, kPageWait));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE));
    saveToolScreenshot(*window_, "run-installing");

    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    window_->slot_UpdateResultState(1, 0);
    window_->slot_UpdateResultState(1, 2);
    window_->slot_UpdateResultState(1, 255);
    EXPECT_FALSE(window_->close());
    window_->slot_UpdateResultState(1, 1);
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_SUCCESS));
    saveToolScreenshot(*window_, "run-success");
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(UpdateRunTest, DownloadProgressShowsLargePackages) {
    plug(Shape::UsbStick, "E");
    window_->show();
    scan();
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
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

// Each failure ends the run on its page; a failed unpacking lets the window close again.
TEST_F(UpdateRunTest, FailuresEndTheRunOnTheirPages) {
    plug(Shape::UsbStick, "E");
    window_->show();
    scan();
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    window_->slot_UpdateCheckNewVersionResult(1);
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SCAN));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_UPDATE));
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    saveToolScreenshot(*window_, "run-check-failed");

    window_->slot_UpdateDownloadUpdateResult(false, QString(), QString());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));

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
    scan();
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(CZRAUpdateHandler::getInstance()->isFinished());
}

}  // namespace
}  // namespace kestro::test
