// The update tool's window on simulated machines: start-up, the start page, the scan of dongles
// of every shape and of plain sticks, the device list with its heights and selection, and the
// about panel over it.
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <fstream>

#include "copyright_window.h"
#include "device_update.h"
#include "kestro_win32/power.h"
#include "language_string.h"
#include "tool_window_fixture.h"
#include "window_pages.h"

namespace kestro::test {
namespace {

using machine::Shape;

TEST_F(ToolWindowTest, StartPageIsFramelessAndKeepsTheMachineAwake) {
    EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window_->size(), QSize(500, 200));
    window_->show();
    for (unsigned id : {CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO,
                        CLanguageString::TEXT_STR_ID_PLUG_USB, CLanguageString::TEXT_STR_ID_SCAN}) {
        EXPECT_TRUE(showsText(*window_, toolText(id))) << id;
    }
    EXPECT_EQ(toolText(CLanguageString::TEXT_STR_ID_SCAN), QStringLiteral("Scan"));
    const EXECUTION_STATE awake = win32::currentThreadExecutionState();
    EXPECT_EQ(awake, ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    saveToolScreenshot(*window_, "start");
}

// The agent and the streaming application end before the window exists; processes of other
// names stay.
TEST_F(ToolWindowTest, StartUpEndsTheAgentAndTheStreamingApplication) {
    startProcesses({"pellwick.exe", "Orbalo.exe", "raskett.exe"});
    window_ = std::make_unique<MainWindow>();
    EXPECT_EQ(runningImages(), std::vector<std::string>{"raskett.exe"});
}

TEST_F(ToolWindowTest, NoDeviceShowsOnlyTheScanButton) {
    window_->show();
    // The scanning page is drawn before the scan runs.
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
    EXPECT_TRUE(showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_SCANNING)));
    EXPECT_EQ(window_->size(), QSize(500, 200));
    saveToolScreenshot(*window_, "scanning");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)); },
        kPageWait));
    EXPECT_EQ(window_->size(), QSize(500, 200));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("0 Kestro found.")));
    EXPECT_TRUE(showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
    EXPECT_FALSE(showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    EXPECT_EQ(selectAll(), nullptr);
    EXPECT_EQ(visibleChild<QScrollArea>(*window_), nullptr);
    saveToolScreenshot(*window_, "list-empty");
}

// Dongles of every shape, a plain stick and a dongle that does not answer: the silent one is
// left out, every other one is listed, selected and shown as selected on its LEDs.
TEST_F(ToolWindowTest, ScanListsAnsweringDevicesSelected) {
    dongle::DongleFirmware* plain = plug(Shape::Kestro, "E");
    dongle::DongleFirmware* zive = plug(Shape::KestroEmeaVx20, "F");
    plug(Shape::UsbStick, "G");
    dongle::DongleFirmware* one = plug(Shape::KestroOneVx25, "");
    dongle::DongleFirmware* silent = plug(Shape::KestroWwVx20, "H");
    silent->wifi()->script(0x10, 0x01, {.action = dongle::ReplyRule::Action::Drop});
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());

    EXPECT_EQ(window_->size(), QSize(500, 4 * 55 + 250));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("4 Kestros found.")));
    EXPECT_TRUE(showsText(*window_, selectedText(4)));
    ASSERT_NE(selectAll(), nullptr);
    EXPECT_TRUE(selectAll()->isChecked());
    EXPECT_TRUE(showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE)));
    // Two lockable devices (the second-generation dongle and the KestroOne device).
    EXPECT_NE(multiLockButton(), nullptr);
    const QScrollArea* rows = visibleChild<QScrollArea>(*window_);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->height(), 4 * 55);
    // Normal, then selected.
    for (dongle::DongleFirmware* dongle : {plain, zive, one}) {
        ASSERT_TRUE(dongle->keypad()->waitForReports(2, kReportWait));
        EXPECT_EQ(dongle->keypad()->ledCommands(), 2u);
    }
    EXPECT_EQ(silent->keypad()->ledCommands(), 0u);
    saveToolScreenshot(*window_, "list");
}

// Eight devices: the tallest list page, the rows area scrolls.
TEST_F(ToolWindowTest, EightDevicesScroll) {
    for (char drive = 'E'; drive < 'E' + 8; ++drive) {
        plug(Shape::UsbStick, std::string(1, drive));
    }
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    EXPECT_EQ(window_->size(), QSize(500, 635));
    const QScrollArea* rows = visibleChild<QScrollArea>(*window_);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->height(), 385);
    EXPECT_EQ(rows->widget()->height(), 8 * 55);
    EXPECT_EQ(multiLockButton(), nullptr);
    // The watermark keeps its place for a 500 x 200 page: at its centre the background is
    // lighter than at the same height beside it, and at the same place of the lower part it is
    // not.
    const QImage painted = background();
    ASSERT_EQ(painted.size(), QSize(500, 635));
    EXPECT_GT(qGray(painted.pixel(250, 113)), qGray(painted.pixel(20, 113)));
    EXPECT_EQ(qGray(painted.pixel(250, 513)), qGray(painted.pixel(20, 513)));
    saveToolScreenshot(*window_, "list-eight");
}

TEST_F(ToolWindowTest, SelectionFollowsRowsAndTheSelectAllBox) {
    dongle::DongleFirmware* first = plug(Shape::KestroWwVx20, "E");
    plug(Shape::KestroLaVx20, "F");
    plug(Shape::UsbStick, "G");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    QPushButton* const upgrade =
        visibleWithText<QPushButton>(*window_, toolText(CLanguageString::TEXT_STR_ID_UPDATE));
    ASSERT_NE(upgrade, nullptr);

    // Unselecting one row clears the box and leaves the others selected; one lockable device
    // selected hides the multi-lock button.
    window_->slot_UpdateDeviceSelectState(0, false);
    EXPECT_FALSE(selectAll()->isChecked());
    EXPECT_TRUE(showsText(*window_, selectedText(2)));
    EXPECT_EQ(multiLockButton(), nullptr);
    // Normal: the selected state is taken back.
    ASSERT_TRUE(first->keypad()->waitForReports(3, kReportWait));
    EXPECT_EQ(first->keypad()->ledCommands(), 3u);
    window_->slot_UpdateDeviceSelectState(0, true);
    EXPECT_TRUE(selectAll()->isChecked());
    EXPECT_NE(multiLockButton(), nullptr);

    // A report for a row that does not exist changes nothing.
    window_->slot_UpdateDeviceSelectState(3, false);
    window_->slot_UpdateDeviceSelectState(0xFFFFFFFFu, false);
    EXPECT_TRUE(selectAll()->isChecked());
    EXPECT_TRUE(showsText(*window_, selectedText(3)));

    selectAll()->click();
    EXPECT_TRUE(showsText(*window_, selectedText(0)));
    EXPECT_FALSE(upgrade->isEnabled());
    EXPECT_EQ(multiLockButton(), nullptr);
    saveToolScreenshot(*window_, "list-none-selected");
    selectAll()->click();
    EXPECT_TRUE(showsText(*window_, selectedText(3)));
    EXPECT_TRUE(upgrade->isEnabled());
    EXPECT_NE(multiLockButton(), nullptr);

    // A new scan after the box was cleared selects every row again, and Upgrade can be pressed.
    selectAll()->click();
    ASSERT_FALSE(upgrade->isEnabled());
    ASSERT_NO_FATAL_FAILURE(scan());
    EXPECT_TRUE(selectAll()->isChecked());
    EXPECT_TRUE(showsText(*window_, selectedText(3)));
    EXPECT_TRUE(upgrade->isEnabled());
}

// The about panel covers the list; closing it shows the list as it was.
TEST_F(ToolWindowTest, AboutPanelCoversTheListAndGivesItBack) {
    plug(Shape::UsbStick, "E");
    plug(Shape::UsbStick, "F");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    window_->findChildren<CDeviceUpdate*>().at(1)->findChild<QCheckBox*>()->click();

    window_->slot_LogoButton();
    auto* const about = window_->findChild<CopyrightWindow*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->size(), window_->size());
    EXPECT_TRUE(showsText(*about, toolText(CLanguageString::TEXT_STR_ID_COPYRIGHT_CONTENT)));
    EXPECT_TRUE(showsText(*about, QStringLiteral("Version 4.0.0.49304")));
    EXPECT_FALSE(showsText(*window_, selectedText(1)));
    saveToolScreenshot(*window_, "about");

    about->slot_CloseButton();
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(showsText(*window_, selectedText(1)));
    EXPECT_FALSE(selectAll()->isChecked());
    const QList<CDeviceUpdate*> rows = window_->findChildren<CDeviceUpdate*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->isVisible() && rows[1]->isVisible());
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_FALSE(rows[1]->isSelected());
}

// The language a test file in the home folder names chooses the translation, the title size
// and the logo.
TEST_F(ToolWindowTest, LanguageChoosesTextsTitleSizeAndLogo) {
    struct Case {
        const char* language;
        const char* titleStyle;
        bool chineseLogo;
        bool englishTexts;
    };
    const Case cases[] = {
        {"85", "font: bold 17px;color: #FFFFFF;", false, false},
        {"0", "font: bold 19px;color: #FFFFFF;", true, false},
        {"5", "font: bold 19px;color: #FFFFFF;", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.language);
        window_.reset();
        std::ofstream(machine_.builder().machine().homeFolder() / "velmotest")
            << test.language << "\n";
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QLabel* title = nullptr;
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            if (label->isVisible() && label->styleSheet().startsWith(QLatin1String("font: bold"))) {
                title = label;
            }
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->styleSheet(), QLatin1String(test.titleStyle));
        EXPECT_EQ(showsText(*window_, QStringLiteral("Scan")), test.englishTexts);
        // The logo's band is red on the simplified-Chinese logo, blue on the other one.
        QPushButton* logo = nullptr;
        for (QPushButton* button : window_->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->pos() == QPoint(10, 10)) {
                logo = button;
            }
        }
        ASSERT_NE(logo, nullptr);
        const QColor band = logo->icon().pixmap(logo->iconSize()).toImage().pixelColor(85, 13);
        EXPECT_EQ(band.red() > band.blue(), test.chineseLogo);
    }
}

}  // namespace
}  // namespace kestro::test
