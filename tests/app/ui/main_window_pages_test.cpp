// Every page of the main window drawn on the offscreen platform: its size, where its parts are,
// its texts, and the pixels that must show (the rounded background's transparent corners and
// gradient ends, the icon-sheet pieces of the scan rows). Each test writes screenshots of the
// pages it draws into the build folder.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <fstream>

#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "ui/image_push_button.h"
#include "ui/kestro_icon_sheet.h"
#include "ui/manual_setting_widget.h"
#include "ui/no_driver_widget.h"
#include "ui/password_protection_widget.h"
#include "ui/scan_ssid_list_widget.h"
#include "ui/wifi_connecting_widget.h"
#include "ui/write_connect_info_widget.h"
#include "window_fixture.h"
#include "zra_standin.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using L = CLanguageString;

// Whether two colours differ by at most `tolerance` in each primary.
bool near(QColor actual, QColor expected, int tolerance = 4) {
    // Alpha is not compared, so a test that cares about opacity has to check it separately. With
    // the default tolerance an expected red of 0x40 (64) accepts 60 to 68.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Asks the library on each call, so the expected texts below follow whatever word the library
// reports instead of repeating it here. Several page texts take it through arg().
QString modelWord() {
    return CKestroLibApi::getInstance()->getDeviceMoelString();
}

// Adds nothing to the window fixture except a suite name of its own, and is the base for the
// fixtures below that change the language or fill in a page.
class MainWindowPagesTest : public MainWindowTest {};

TEST_F(MainWindowPagesTest, OpensFramelessOnTheDownloadPageInTheCentreAndKeepsTheDisplayAwake) {
    // The download page must still be showing when this returns, because the result of the check
    // is waited for further down.
    ASSERT_TRUE(openWindow(false));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window_->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window_->size(), QSize(500, 200));
    // The available area leaves out space the desktop reserves, such as a task bar, so centring in
    // the full screen geometry could give another position. In an area of 800 by 600 at the origin
    // the window would stand at x = 150, y = 200.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window_->geometry(),
              QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(500, 200), available));
    const QStringList texts = visibleTexts();
    // contains() on a string list compares whole strings, so a widget must carry exactly this
    // text; a longer text that includes it does not count.
    EXPECT_TRUE(texts.contains(modelWord()));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_DOWNLOAD_INFO_1)));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_DOWNLOAD_INFO_2)));
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_DOWNLOADING_PACKAGE)));
    EXPECT_TRUE(fs::exists(runFlag()));
    EXPECT_TRUE(displayKeptAwake());

    // The rounded background: transparent corners, the gradient from #404242 to #141417.
    const QImage image = windowImage();
    // Stops the test on a mismatch, because the fixed pixel positions below, up to (499, 199), are
    // valid only in an image of this exact size.
    ASSERT_EQ(image.size(), QSize(500, 200));
    for (const QPoint corner : {QPoint(0, 0), QPoint(499, 0), QPoint(0, 199), QPoint(499, 199)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    // Samples one row in from the top and bottom edges. The red part falls from 64 to 20 over 200
    // rows, about 0.2 a row, so one row away from the end stays well within the tolerance of
    // near().
    EXPECT_TRUE(near(image.pixelColor(250, 1), QColor(0x40, 0x42, 0x42)));
    EXPECT_TRUE(near(image.pixelColor(250, 198), QColor(0x14, 0x14, 0x17)));
    // near() ignores alpha, so this separate check proves that the middle of the background is
    // opaque while the corners are not.
    EXPECT_EQ(image.pixelColor(250, 100).alpha(), 255);

    // The check finds no service and the dongle's link state is unknown: the connecting page.
    ASSERT_TRUE(waitFor([&] {
        // Waits for the signal and the page together, as the page may change only after the spy
        // has recorded the signal. The count of exactly 1 also rules out a repeated check up to
        // that moment.
        return checkSpy_->count() == 1 && visiblePage<CKestroWifiConnectingWidget>() != nullptr;
    }));
    // The first argument of the signal is the result of the check, and it is not zero when no
    // service was found.
    EXPECT_NE(checkSpy_->at(0).at(0).toInt(), 0);
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_KESTRO_WIFI_CONNECTING)));
    EXPECT_EQ(window_->size(), QSize(500, 200));
    saveScreenshot("02-connecting");

    // Closing lets the display sleep again.
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(displayKeptAwake());
}

TEST_F(MainWindowPagesTest, PagesKeepTheWindowOnTheScreenAndTheLeftButtonDragsIt) {
    ASSERT_TRUE(openWindow());
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // A 200 page at the bottom of the screen that grows to 500 keeps its bottom on the screen.
    window_->move(window_->x(), screenHeight - 200);
    // On a screen 800 high the window stands at y = 600, and 500 rows from there would end at
    // 1100. It has to move up to 300.
    window_->drawScanningSsidListUIPage();
    EXPECT_EQ(window_->y(), screenHeight - 500);
    // Growing past the top stops at the top.
    window_->drawPairingFailedUIPage(4);
    // The window is 200 high here. Growing to 500 with the bottom edge held at 200 would need y =
    // 200 - 500 = -300, so the position has to be limited to 0.
    window_->move(window_->x(), 0);
    window_->drawScanningSsidListUIPage();
    EXPECT_EQ(window_->y(), 0);

    // Sends one mouse event with the local position fixed at (10, 10), so the drags below can only
    // come from the global position. As Qt defines it, held is the state after the event: a press
    // includes its own button, a release leaves it out, and a move has NoButton as its button.
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(10, 10), QPointF(global), button, held, Qt::NoModifier);
        // sendEvent() delivers before it returns and does not take ownership, so the event can
        // live on the stack and the window's position can be checked straight after.
        QCoreApplication::sendEvent(window_.get(), &event);
    };
    window_->move(100, 50);
    const QPoint start(300, 300);
    // The right button does not drag.
    send(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(window_->pos(), QPoint(100, 50));
    // Ends the right-button press, so the left-button drag below starts with no button held.
    send(QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::NoButton);
    // The left button drags by the mouse's way.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The window moves by the same distance as the mouse: (100, 50) + (30, 20) = (130, 70).
    send(QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window_->pos(), QPoint(130, 70));
    // Releasing any button ends the drag.
    send(QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::LeftButton);
    // The left button is still reported as held, so that alone must not carry the drag on. A drag
    // still running would put the window at (160, 90).
    send(QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window_->pos(), QPoint(130, 70));
}

TEST_F(MainWindowPagesTest, DownloadInstallStartAndFailedPages) {
    ASSERT_TRUE(openWindow());
    window_->drawDownloadingUIPage();
    // Kept to show below that the progress moves neither the size nor the position of the page.
    const int yAt200 = window_->y();
    // findChild() also returns hidden children, which is needed here because the bar stays hidden
    // until the first progress arrives.
    auto* const bar = window_->findChild<QProgressBar*>();
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_DOWNLOAD_INFO_1)));
    EXPECT_TRUE(bar->isHidden());
    const QLabel* const secondLine = visibleWithText<QLabel>(textOf(L::TEXT_DOWNLOAD_INFO_2));
    ASSERT_NE(secondLine, nullptr);
    // The counterpart of ChineseMainWindowTest, where the same line has a top margin of 3.
    EXPECT_EQ(secondLine->contentsMargins().top(), 0);
    saveScreenshot("01-download");

    // The check found no service: the package comes from the receiver, so the progress does
    // not grow the page and offers no other source (the service road grows it to 240).
    window_->slot_UpdateNewVersionDownloadProgress(0.4567, 4567, 10000);
    EXPECT_EQ(window_->size(), QSize(500, 200));
    EXPECT_EQ(window_->y(), yAt200);
    // The bar counts in thousandths and the label in whole percent, and both cut off the rest:
    // 0.4567 gives 456 and 45, where rounding would give 457 and 46.
    EXPECT_EQ(bar->value(), 456);
    EXPECT_EQ(bar->size(), QSize(440, 20));
    QStringList texts = visibleTexts();
    // The spaces are part of the label's text and must match too.
    EXPECT_TRUE(texts.contains(QStringLiteral(" 45 ")));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_CURRENT_PROGRESS)));
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1)));
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2)));
    saveScreenshot("03-download-progress");

    window_->drawInstallFileUIPage();
    EXPECT_EQ(window_->size(), QSize(500, 200));
    texts = visibleTexts();
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_SAVING)));
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2)));
    // The percentage of the download must not be carried over to the install page, which shows a
    // number of its own from slot_SaveFileProgress().
    EXPECT_FALSE(texts.contains(QStringLiteral(" 45 ")));
    window_->slot_SaveFileProgress(0.5, 1, 2);
    EXPECT_TRUE(visibleTexts().contains(QStringLiteral(" 50 ")));
    saveScreenshot("04-install");
    // Closing is refused while the package is installed.
    EXPECT_FALSE(window_->close());
    // A refused close must have none of the effects of an accepted one: the window stays up and
    // the display is still kept awake.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(displayKeptAwake());

    window_->drawStartApplicationUIPage();
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_LAUNCH_APPLICATION)));
    saveScreenshot("05-start");

    window_->drawInstallFileFailedUIPage();
    texts = visibleTexts();
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_INSTALL_FAILED)));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_EXIT)));
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_DOWNLOAD_INFO_1)));
    saveScreenshot("06-install-failed");
    // The refusal to close belongs to the running installation. On the failed page Exit has to
    // close the window again.
    EXPECT_TRUE(click(textOf(L::TEXT_EXIT)));
    EXPECT_FALSE(window_->isVisible());
}

// The second line of the download page gets 3 pixels of room above it in Chinese and Japanese.
class ChineseMainWindowTest : public MainWindowPagesTest {
  protected:
    // 0x0804 is the Windows language identifier for Simplified Chinese. The tests of this fixture
    // compare with textOf(), so no translated text is written out here.
    uint16_t machineUiLanguage() const override { return 0x0804; }
};

TEST_F(ChineseMainWindowTest, SecondLineOfTheDownloadPageHasRoomAbove) {
    ASSERT_TRUE(openWindow());
    window_->drawDownloadingUIPage();
    const QLabel* const secondLine = visibleWithText<QLabel>(textOf(L::TEXT_DOWNLOAD_INFO_2));
    ASSERT_NE(secondLine, nullptr);
    EXPECT_EQ(secondLine->contentsMargins().top(), 3);
    saveScreenshot("23-download-chinese");
}

TEST_F(MainWindowPagesTest, PairingFailedPagesAndTheInformationBubble) {
    ASSERT_TRUE(openWindow());
    // One failure type with the texts expected for it. pairAgain chooses the button beside Exit:
    // true for pairing again, false for Retry.
    struct Case {
        unsigned type;
        QString title;
        QString text;
        bool pairAgain;
    };
    const Case cases[] = {
        {4, textOf(L::TEXT_PAIRING_FAILED_TITLE),
         textOf(L::TEXT_PAIRING_FAILED_INFO).arg(modelWord()), true},
        {5, textOf(L::TEXT_PAIRING_FAILED_TITLE), textOf(L::TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING),
         true},
        {6, textOf(L::TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD),
         textOf(L::TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE), false},
    };
    // The pages are drawn one after another in the same window, so parts left over from the type
    // before are caught as well. Type 6, for instance, must take away the pair-again button that
    // types 4 and 5 showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        window_->drawPairingFailedUIPage(c.type);
        EXPECT_EQ(window_->size(), QSize(500, 200));
        const QStringList texts = visibleTexts();
        EXPECT_TRUE(texts.contains(c.title));
        EXPECT_TRUE(texts.contains(c.text));
        EXPECT_TRUE(texts.contains(textOf(L::TEXT_EXIT)));
        // Together with the next check this demands exactly one of the two buttons: pairing again
        // or Retry, not both and not neither.
        EXPECT_EQ(texts.contains(textOf(L::TEXT_PAIRING_FAILED_REPAIR)), c.pairAgain);
        EXPECT_EQ(texts.contains(textOf(L::TEXT_RETRY)), !c.pairAgain);
        saveScreenshot("07-pairing-failed-" + std::to_string(c.type));
    }

    // The information button sits in the top right corner and toggles the bubble.
    QPushButton* info = nullptr;
    // The button has no text to find it by, so its place identifies it. QRect::topRight() is the
    // last pixel inside the rectangle, hence x = 499 in a window 500 wide.
    for (QPushButton* candidate : window_->findChildren<QPushButton*>()) {
        if (candidate->isVisible() && candidate->text().isEmpty() &&
            candidate->geometry().topRight() == QPoint(499, 0)) {
            info = candidate;
        }
    }
    ASSERT_NE(info, nullptr);
    // Compares only the beginning, since the bubble's text may go on after the version label.
    const auto bubbleShown = [&] {
        const QStringList texts = visibleTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const QString& t) { return t.startsWith(textOf(L::TEXT_VERSION)); });
    };
    EXPECT_FALSE(bubbleShown());
    info->click();
    EXPECT_TRUE(bubbleShown());
    saveScreenshot("08-pairing-failed-information");
    info->click();
    EXPECT_FALSE(bubbleShown());
    // Leaves the bubble open on purpose: drawing the page again must close it without another
    // click.
    info->click();
    window_->drawPairingFailedUIPage(4);
    EXPECT_FALSE(bubbleShown());
}

// Checks both sides of each step. Level 0 is strength 0 alone, 1 to 30 give level 1, 31 to 40
// level 2, 41 to 50 level 3, and 51 up to the largest byte 255 level 4. The strengths are held as
// int, so a failure prints a number where a uint8_t would print a character.
TEST(SsidSignalLevelTest, StrengthToLevel) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {30, 1}, {31, 2}, {40, 2},
                                         {41, 3}, {50, 3}, {51, 4}, {255, 4}};
    for (const auto& [strength, level] : cases) {
        EXPECT_EQ(ssidSignalLevel(static_cast<uint8_t>(strength)), level) << strength;
    }
}

TEST_F(MainWindowPagesTest, ScanListScanningAndResultRows) {
    ASSERT_TRUE(openWindow());
    window_->drawScanningSsidListUIPage();
    EXPECT_EQ(window_->size(), QSize(500, 500));
    auto* const list = visiblePage<CKestroScanSsidListWidget>();
    ASSERT_NE(list, nullptr);
    // The height of the list while it is empty; once results arrive, the number of rows decides
    // it.
    EXPECT_EQ(list->height(), 400);
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_KESTRO_SCAN_SSID_LIST_INFO)));
    // Counts the page's visible action buttons. The row buttons are of another class and do not
    // add to it: with five rows listed the result is 3, for Exit, Add and Scan.
    const auto visibleImageButtons = [&] {
        int count = 0;
        for (auto* button : list->findChildren<CImagePushButton*>()) {
            count += button->isVisible() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(visibleImageButtons(), 2);  // Exit and Add; Scan waits for the list
    saveScreenshot("09-scanning");

    // Open, WEP and the WPA modes without 802.1x, which every dongle joins: each is listed, in
    // the order the dongle reported them.
    const QList<WifiKestro_SSID_Info> shown = {
        {60, 0, QStringLiteral("Open Cafe")},    {45, 3, QStringLiteral("Office <b>5G</b>")},
        {31, 4, QStringLiteral("Meeting Room")}, {30, 1, QStringLiteral("Old WEP")},
        {0, 2, QStringLiteral("Far away")},
    };
    // The strengths 60, 45, 31, 30 and 0 give the levels 4, 3, 2, 1 and 0, so each level is drawn
    // once. Mode 0 is the open network, the one row without a padlock. A network of strength 0 is
    // still listed.
    window_->slot_PutWifiApSSIDSpotList(shown);
    // Has to stop the test on a mismatch, because the loop below indexes the rows by the entries
    // of shown.
    ASSERT_EQ(list->rows().size(), shown.size());
    // Five rows of 65 make 325, plus the part above the first row.
    EXPECT_EQ(list->height(), 65 * shown.size() + list->listTop());
    EXPECT_EQ(visibleImageButtons(), 3);
    for (qsizetype n = 0; n < shown.size(); ++n) {
        SCOPED_TRACE(n);
        const SsidButtonUITag* row = list->rows()[n];
        // Rows follow each other without a gap: the third one, n = 2, starts 130 below listTop().
        // The separator lies on the topmost pixel line of its row.
        const int y = list->listTop() + 65 * static_cast<int>(n);
        EXPECT_EQ(row->button->geometry(), QRect(20, y, 450, 65));
        EXPECT_EQ(row->separator->geometry(), QRect(20, y, 450, 1));
        EXPECT_EQ(row->button->entry(), shown[n]);
        // The row shows the icon-sheet piece of its level, with the padlock unless open.
        const QImage rowImage =
            row->button->icon().pixmap(450, 65).toImage().convertToFormat(QImage::Format_ARGB32);
        // Both images are converted to the same format first, because QImage compares the format
        // as well as the pixels.
        const QImage piece =
            kestro_icons::piece(kestro_icons::signalRect(ssidSignalLevel(shown[n].strength),
                                                         shown[n].securityMode != 0))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32);
        // The row's icon spans the whole row, and the signal piece sits in it at (400, 10) with a
        // size of 25 by 20. The comparison is exact, so a scaled or shifted piece fails.
        EXPECT_EQ(rowImage.copy(400, 10, 25, 20), piece);
    }
    saveScreenshot("10-scan-list");
}

TEST_F(MainWindowPagesTest, ConnectInformationPagesByMode) {
    ASSERT_TRUE(openWindow());
    WifiKestro_ZiveSetting defaults;
    defaults.ip = QStringLiteral("192.168.43.1");
    defaults.ssid = QStringLiteral("MeetingRoom");
    window_->slot_KestroZiveSettings(defaults);

    int heights[3] = {};
    // Mode 0 needs only the address, mode 3 adds a password, and mode 7, which is 802.1X, adds a
    // user name as well. That makes 1, 2 and 3 visible fields.
    const unsigned char modes[] = {0, 3, 7};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(modes[i]);
        window_->drawKestroWriteConnectInfoUIPage(QStringLiteral("Office <b>5G</b>"), modes[i]);
        auto* const page = visiblePage<CKestroWriteConnectInfoWidget>();
        ASSERT_NE(page, nullptr);
        heights[i] = window_->height();
        EXPECT_EQ(page->height(), heights[i]);
        const auto edits = page->findChildren<QLineEdit*>();
        // findChildren() returns hidden fields too, so only the visible ones are counted and
        // measured.
        int visibleEdits = 0;
        for (QLineEdit* edit : edits) {
            visibleEdits += edit->isVisible() ? 1 : 0;
            if (edit->isVisible()) {
                EXPECT_EQ(edit->width(), 260);
                EXPECT_EQ(edit->x(), 120);
            }
        }
        EXPECT_EQ(visibleEdits, modes[i] == 0 ? 1 : modes[i] == 3 ? 2 : 3);
        // The SSID from the air stays text: its markup is shown, not applied.
        const QLabel* message = nullptr;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("Office"))) {
                message = label;
            }
        }
        ASSERT_NE(message, nullptr);
        // Without the plain format a QLabel guesses from the content, and a network name with tags
        // in it could be drawn as rich text.
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_TRUE(message->text().contains(QStringLiteral("<b>5G</b>")));
        EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_DEVICE_IP_MSG)));
        saveScreenshot("11-connect-information-mode-" + std::to_string(modes[i]));
    }
    // Checks only that more fields make a taller page; the heights themselves are not fixed here.
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
}

// Fills the connect-information page of an 802.1X network and applies it.
class ConnectInformationEntryTest : public MainWindowPagesTest {
  protected:
    // Needs a page with all three fields, so callers draw it with mode 7 first. A failed ASSERT
    // leaves only this function, not the test that called it, which is why the calls are wrapped
    // in ASSERT_NO_FATAL_FAILURE.
    void apply(const QString& userName, const QString& password, const QString& ip) {
        auto* const page = visiblePage<CKestroWriteConnectInfoWidget>();
        ASSERT_NE(page, nullptr);
        QList<QLineEdit*> edits;
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (edit->isVisible()) {
                edits << edit;
            }
        }
        // findChildren() follows the order of the object tree, not the layout. Sorting from top to
        // bottom gives user name, password and address.
        std::sort(edits.begin(), edits.end(),
                  [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
        ASSERT_EQ(edits.size(), 3);
        edits[0]->setText(userName);
        edits[1]->setText(password);
        edits[2]->setText(ip);
        ASSERT_TRUE(click(textOf(L::TEXT_APPLY)));
    }
};

TEST_F(ConnectInformationEntryTest, UserNameMustFitTheDonglesField) {
    ASSERT_TRUE(openWindow());
    struct Case {
        QString userName;
        bool accepted;
    };
    // The limit is 255 characters, and an empty name is refused. The letter U+00EB still fits in
    // one Latin-1 byte and passes, while the two characters of the last case lie outside Latin-1
    // and are refused although the name is short.
    const Case cases[] = {
        {QString(), false},
        {QString(255, QLatin1Char('a')), true},
        {QString(256, QLatin1Char('a')), false},
        {QStringLiteral("zo\u00eb"), true},
        {QStringLiteral("\u540d\u524d"), false},
    };
    for (const Case& c : cases) {
        // The lengths 0, 255, 256, 3 and 2 all differ, so the length is enough to tell which case
        // failed.
        SCOPED_TRACE(c.userName.size());
        // Draws the page anew for each case, since an accepted one leaves the window on the
        // connecting page.
        window_->drawKestroWriteConnectInfoUIPage(QStringLiteral("Corp"), 7);
        auto* const page = visiblePage<CKestroWriteConnectInfoWidget>();
        // A new spy for each case starts counting at zero. The password and address passed below
        // are acceptable, so the user name alone decides whether the signal comes.
        QSignalSpy saved(page, &CKestroWriteConnectInfoWidget::sigSaveKestroZiveSetting);
        ASSERT_NO_FATAL_FAILURE(
            apply(c.userName, QStringLiteral("correct horse"), QStringLiteral("192.168.43.1")));
        EXPECT_EQ(saved.count(), c.accepted ? 1 : 0);
        if (!c.accepted) {
            EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_INVALID_USER_NAME)));
        } else {
            const auto info = saved.at(0).at(0).value<WifiKestro_WifApInfo>();
            EXPECT_EQ(info.name, c.userName);
            EXPECT_EQ(info.securityMode, 7);
            // Sent: the window waits for the dongle on the connecting page.
            EXPECT_NE(visiblePage<CKestroWifiConnectingWidget>(), nullptr);
        }
    }
}

TEST_F(ConnectInformationEntryTest, RefusedPasswordAndAddressEmptyTheirField) {
    ASSERT_TRUE(openWindow());
    window_->drawKestroWriteConnectInfoUIPage(QStringLiteral("Corp"), 7);
    ASSERT_NO_FATAL_FAILURE(
        apply(QStringLiteral("alice"), QStringLiteral("short"), QStringLiteral("192.168.43.1")));
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_INVALID_PASSWORD)));
    // Starts again from a fresh page, now with a good password and an address of three parts
    // instead of four, so the message can only be about the address.
    window_->drawKestroWriteConnectInfoUIPage(QStringLiteral("Corp"), 7);
    ASSERT_NO_FATAL_FAILURE(apply(QStringLiteral("alice"), QStringLiteral("correct horse"),
                                  QStringLiteral("192.168.43")));
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_INVALID_IP)));
    saveScreenshot("12-connect-information-error");
}

TEST_F(MainWindowPagesTest, ManualSettingPageFollowsTheSecurityMode) {
    ASSERT_TRUE(openWindow());
    WifiKestro_ZiveSetting defaults;
    defaults.ip = QStringLiteral("192.168.43.1");
    defaults.ssid = QStringLiteral("MeetingRoom");
    // Handed over before the page is drawn, because the page fills its address and SSID fields
    // from these settings.
    window_->slot_KestroZiveSettings(defaults);
    window_->drawKestroManualSettingUIPage();
    auto* const page = visiblePage<CKestroManualSettingWidget>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window_->size(), QSize(500, 270));
    auto* const security = page->findChild<QComboBox*>();
    // The last entry exists only where 802.1X is supported. Index 2, used below, is valid with
    // either count.
    const int entries = CWifiKestroHandler::getInstance()->isSupportWifiSecurity802_1x() ? 4 : 3;
    EXPECT_EQ(security->count(), entries);
    EXPECT_EQ(security->geometry(), QRect(160, 90, 180, 30));
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_MANUAL_SETTING)));
    auto* const search = page->findChild<CImagePushButton*>();
    ASSERT_NE(search, nullptr);
    // The button stands in the row of the SSID field, at y = 50, and starts 5 pixels right of the
    // column that the security box spans: 160 + 180 = 340.
    EXPECT_EQ(search->geometry(), QRect(345, 50, 33, 33));
    // Finds the address field by its content, because its position changes with the security mode.
    const auto ipEdit = [&] {
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->text() == QStringLiteral("192.168.43.1")) {
                return edit;
            }
        }
        // The cast gives both return statements the same type, without which the lambda's return
        // type could not be deduced.
        return static_cast<QLineEdit*>(nullptr);
    };
    ASSERT_NE(ipEdit(), nullptr);
    EXPECT_EQ(ipEdit()->pos(), QPoint(160, 130));
    saveScreenshot("13-manual-setting-none");

    security->setCurrentIndex(2);  // WPA/WPA2
    // The password field and its check box go in above the address: the window grows by 60 and the
    // address field moves down from 130 to 200.
    EXPECT_EQ(window_->size(), QSize(500, 330));
    EXPECT_EQ(ipEdit()->pos(), QPoint(160, 200));
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_SHOW_PASSWORD)));
    saveScreenshot("14-manual-setting-wpa");
    // Going back to the first entry has to undo the whole change, including the window's height.
    security->setCurrentIndex(0);
    EXPECT_EQ(window_->size(), QSize(500, 270));
    EXPECT_FALSE(visibleTexts().contains(textOf(L::TEXT_SHOW_PASSWORD)));

    // SSID limits: 32 one-byte characters, or 30 bytes of UTF-8.
    struct Case {
        QString ssid;
        unsigned error;  // 0: accepted
    };
    // U+4E2D takes three bytes in UTF-8, so 10 of them make 30 bytes and pass, while 11 make 33
    // and are refused. A name of 32 one-byte characters passes although it is longer than 30
    // bytes. The two limits have different messages.
    const Case cases[] = {
        {QString(32, QLatin1Char('s')), 0},
        {QString(33, QLatin1Char('s')), L::TEXT_SSID_OVER_LENGTH_32},
        {QString(10, QChar(0x4E2D)), 0},
        {QString(11, QChar(0x4E2D)), L::TEXT_SSID_TO_LONG},
        {QString(), L::TEXT_INVALID_SSID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ssid.size());
        // Drawing the page again uses the same widget, so page stays valid through the loop, and
        // it puts the SSID from the settings back in place of what the last case left there.
        window_->drawKestroManualSettingUIPage();
        QSignalSpy saved(page, &CKestroManualSettingWidget::sigSaveKestroZiveSetting);
        QLineEdit* ssidEdit = nullptr;
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            // The SSID field is recognised by its position, as the page has other visible fields.
            if (edit->isVisible() && edit->pos() == QPoint(160, 50)) {
                ssidEdit = edit;
            }
        }
        ASSERT_NE(ssidEdit, nullptr);
        EXPECT_EQ(ssidEdit->text(), QStringLiteral("MeetingRoom"));
        ssidEdit->setText(c.ssid);
        ASSERT_TRUE(click(textOf(L::TEXT_SAVE)));
        EXPECT_EQ(saved.count(), c.error == 0 ? 1 : 0);
        if (c.error != 0) {
            EXPECT_TRUE(visibleTexts().contains(textOf(c.error)));
            // A refused name is cleared from the field, not left there to be corrected.
            EXPECT_TRUE(ssidEdit->text().isEmpty());
        }
    }
}

TEST_F(MainWindowPagesTest, PasswordPageLayout) {
    ASSERT_TRUE(openWindow());
    window_->drawKestroPasswordProtectionUIPage();
    auto* const page = visiblePage<CKestroPasswordProtectionWidget>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window_->size(), QSize(500, 200));
    auto* const edit = page->findChild<QLineEdit*>();
    // 60 pixels are free on both sides: 60 + 380 + 60 = 500.
    EXPECT_EQ(edit->geometry(), QRect(60, 70, 380, 30));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QPushButton* const cancel = button(textOf(L::TEXT_CANCEL));
    QPushButton* const ok = button(textOf(L::TEXT_OK));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(ok, nullptr);
    // QRect::bottom() is the last row inside the rectangle, so 184 leaves the 15 rows 185 to 199
    // free below the buttons.
    EXPECT_EQ(cancel->geometry().bottom(), 184);
    EXPECT_EQ(ok->geometry().bottom(), 184);
    // x plus width is the first pixel past Cancel, so the gap between the buttons is exactly 30.
    EXPECT_EQ(ok->x(), cancel->x() + cancel->width() + 30);
    EXPECT_GE(cancel->width(), 100);
    EXPECT_TRUE(visibleTexts().contains(textOf(L::TEXT_ENTER_PW_TITLE)));
    EXPECT_FALSE(visibleTexts().contains(textOf(L::TEXT_ENTER_PW_ERROR)));
    saveScreenshot("15-password");
}

TEST_F(MainWindowPagesTest, MissingDriverPageLayoutsAndHiding) {
    ASSERT_TRUE(openWindow());
    window_->drawKestroNoDriverUIPage(CKestroNoDriverWidget::CONNECT_FAILED);
    EXPECT_EQ(window_->size(), QSize(500, 200));
    QStringList texts = visibleTexts();
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_CONNECT_FAILED)));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_KESTRO_PORT_FAILED).arg(modelWord())));
    QPushButton* const exit = button(textOf(L::TEXT_EXIT));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->x(), (500 - exit->width()) / 2);
    EXPECT_EQ(exit->geometry().bottom(), 184);
    // A failed connection offers no driver download; that button belongs to the NO_DRIVER page.
    EXPECT_FALSE(texts.contains(textOf(L::TEXT_DOWNLOAD)));
    saveScreenshot("16-missing-driver-failed");

    // No setup program lies on the volume yet, so the page can only offer the download.
    window_->drawKestroNoDriverUIPage(CKestroNoDriverWidget::NO_DRIVER);
    texts = visibleTexts();
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_KESTRO_REQUIRE_DRIVER)));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE).arg(modelWord())));
    EXPECT_TRUE(texts.contains(textOf(L::TEXT_DOWNLOAD)));
    saveScreenshot("17-missing-driver-download");

    fs::create_directories(volume_ / "driver");
    // The temporary stream closes the file at the end of this statement, so it is complete before
    // the page is drawn. Here the file only has to exist; it is not started.
    std::ofstream(volume_ / "driver" / "KestroZiveDriver_setup.exe") << "#!/bin/sh\n";
    // The page has to be drawn again to notice the new file.
    window_->drawKestroNoDriverUIPage(CKestroNoDriverWidget::NO_DRIVER);
    texts = visibleTexts();
    // The page looks on the program's drive ("E:"); macOS paths have no drive letter, so there
    // it always offers the download.
    EXPECT_EQ(texts.contains(textOf(L::TEXT_KESTRO_NO_DRIVER).arg(modelWord())), kWindowsFlavour);
    EXPECT_EQ(texts.contains(textOf(L::TEXT_INSTALL)), kWindowsFlavour);
    EXPECT_EQ(texts.contains(textOf(L::TEXT_DOWNLOAD)), !kWindowsFlavour);
    saveScreenshot("18-missing-driver-install");

    // Another page hides it.
    window_->drawPairingFailedUIPage(4);
    EXPECT_EQ(visiblePage<CKestroNoDriverWidget>(), nullptr);
    EXPECT_FALSE(visibleTexts().contains(textOf(L::TEXT_KESTRO_REQUIRE_DRIVER)));
}

// The action button: on Windows it starts the setup program from the dongle's drive, or opens
// the driver download page (the staging one in test mode); on macOS it only closes.
TEST_F(MainWindowPagesTest, MissingDriverActionInstallsFromTheDongle) {
    ASSERT_TRUE(openWindow());
    // The setup script writes its arguments into this file, so the file's existence shows that the
    // program was really started.
    const fs::path record = machine_.root() / "driver-setup-started";
    fs::create_directories(volume_ / "driver");
    std::ofstream(volume_ / "driver" / "KestroZiveDriver_setup.exe")
        << "#!/bin/sh\necho \"$@\" > '" << record.string() << "'\n";
    window_->drawKestroNoDriverUIPage(CKestroNoDriverWidget::NO_DRIVER);
    // The button's text depends on the platform, but on both a click on it closes the window.
    ASSERT_TRUE(click(textOf(kWindowsFlavour ? L::TEXT_INSTALL : L::TEXT_DOWNLOAD)));
    EXPECT_FALSE(window_->isVisible());
    if (kWindowsFlavour) {
        // The setup program runs as a process of its own and may write its record only after the
        // click has returned.
        EXPECT_TRUE(waitUntil([&] { return fs::exists(record); }));
    } else {
        EXPECT_FALSE(fs::exists(record));
    }
}

TEST_F(MainWindowPagesTest, MissingDriverActionOpensTheDownloadPage) {
    ASSERT_TRUE(openWindow());
    window_->drawKestroNoDriverUIPage(CKestroNoDriverWidget::NO_DRIVER);
    // Nothing has been put on the volume in this test, so the button is Download on both
    // platforms.
    ASSERT_TRUE(click(textOf(L::TEXT_DOWNLOAD)));
    EXPECT_FALSE(window_->isVisible());
    // The address that was opened is expected as the first line of this file. If the file does not
    // exist, reading fails and line stays empty, which is the result wanted on macOS.
    std::ifstream opened(machine_.root() / "opened.txt");
    std::string line;
    std::getline(opened, line);
    if (kWindowsFlavour) {
        const bool testMode = CZRASetting::getInstance()->getIsTestMode();
        EXPECT_NE(line.find("/api/velmopro/zra/kestroplus/download"), std::string::npos) << line;
        // Compares two truth values: the address must contain the staging part in test mode and
        // must not contain it otherwise.
        EXPECT_EQ(line.find("staging") != std::string::npos, testMode) << line;
    } else {
        EXPECT_TRUE(line.empty());
    }
}

}  // namespace
}  // namespace kestro::test
