/*
 * Drives the tool's real window through its widgets and looks at the simulated machine behind it.
 * SetUp points the worker's servers at a dead loopback address before the base class sets up, and
 * scan() then brings the window to the list page, where the other helpers find controls by type,
 * text or icon. Process helpers work on the machine's table, and a marker report tells a test when
 * a dongle has caught up.
 */
#include "tool_window_fixture.h"

#include <QPixmap>
#include <QTest>

#include "install_hid_link.h"
#include "kestro/machine/process_table.h"
#include "language_string.h"
#include "window_pages.h"

namespace kestro::test {

namespace {

// A loopback port where nothing listens: the worker's requests fail at once.
constexpr char kNoService[] = "http://127.0.0.1:1";

}  // namespace

void ToolWindowTest::SetUp() {
    // Before the first window makes the worker, which reads its servers once.
    for (const char* variable :
         {"MENDOR_UPDATE_WORLD_SERVERS", "MENDOR_UPDATE_WORLD_STAGING_SERVERS",
          "MENDOR_UPDATE_CHINA_SERVERS", "MENDOR_UPDATE_CHINA_STAGING_SERVERS"}) {
        qputenv(variable, kNoService);
    }
    DongleListTest::SetUp();
}

void ToolWindowTest::scan() {
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN)));
    // qWaitFor keeps the event loop running, so the pages can change during the wait. Texts are
    // compared whole, so a "Scanning" text does not pass for the Scan button.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_SCANNING)) &&
                   showsText(*window_, toolText(CLanguageString::TEXT_STR_ID_SCAN));
        },
        kPageWait));
}

// Counts 0 and 1 use the single-device text, 2 and above the other one.
QString ToolWindowTest::selectedText(int count) {
    return toolText(count < 2 ? CLanguageString::TEXT_STR_ID_SELECT_DEVICE
                              : CLanguageString::TEXT_STR_ID_SELECT_MULTI_DEVICE)
        .arg(count);
}

QCheckBox* ToolWindowTest::selectAll() const {
    // Takes the first visible check box in the window's child order, so the select-all box has to
    // come before any other.
    return visibleChild<QCheckBox>(*window_);
}

// The button is recognised by its icon size, which equals the pixel size of its image. No other
// visible button found earlier may have that size.
QPushButton* ToolWindowTest::multiLockButton() const {
    const QSize icon = QPixmap(QStringLiteral(":/images/Multi-Setting-Lock.png")).size();
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->iconSize() == icon) {
            return button;
        }
    }
    return nullptr;
}

// Reads the brush of the palette, not the screen. The image is null when the brush has no texture.
QImage ToolWindowTest::background() const {
    return window_->centralWidget()->palette().brush(QPalette::Window).texture().toImage();
}

void ToolWindowTest::startProcesses(std::initializer_list<const char*> images) {
    const machine::ProcessTable table(machine_.builder().machine());
    for (const char* image : images) {
        table.add({.imageName = image, .windowsPath = std::string("C:\\") + image});
    }
}

std::vector<std::string> ToolWindowTest::runningImages() {
    std::vector<std::string> running;
    for (const machine::ProcessEntry& entry :
         machine::ProcessTable(machine_.builder().machine()).list()) {
        running.push_back(entry.imageName);
    }
    return running;
}

void ToolWindowTest::waitForEarlierReports(dongle::DongleFirmware& dongle,
                                           const std::string& drive) {
    const KestroDeviceInfoTag found = device(drive);
    KestroInstallLink link({found.vid,
                            found.pid,
                            found.type,
                            QString::fromStdString(drive) + QStringLiteral(":/"),
                            {}});
    // The install's progress report flashes every LED with the value as its period: each marker
    // of a test leaves a period of its own.
    const uint16_t period = ++m_markers;
    link._setKestroLedProgress(period);
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (dongle.keypad()->led(0).period != period) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the marker did not arrive";
        // Waits for one report more than seen so far, for 100 ms at most, so the loop returns to
        // the deadline even when nothing arrives. Earlier reports can end the wait too, hence the
        // repeated look at the period.
        dongle.keypad()->waitForReports(dongle.keypad()->reportsSeen() + 1,
                                        std::chrono::milliseconds(100));
    }
}

}  // namespace kestro::test
