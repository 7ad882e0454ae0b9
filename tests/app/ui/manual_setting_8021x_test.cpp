// The manual-setting page of a dongle that takes 802.1X networks: the handler has learnt from a
// second-generation dongle (through the real service library and the firmware stand-in) that it
// supports them, so the page offers the fourth security mode, with its user-name row, its
// height of 370 and the rows below moved down. The page sits in a frameless window that paints
// the background for its height, as the main window does; a screenshot goes into the build
// folder beside those of the other pages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <filesystem>
#include <memory>

#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "qt_test_application.h"
#include "ui/image_push_button.h"
#include "ui/manual_setting_widget.h"
#include "ui/window_look.h"
#include "wifi_handler_fixture.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;
using L = CLanguageString;

// The value the combo box keeps as item data and the saved settings carry; the entry's index in
// the box is 3, so the two must not be mixed up.
constexpr unsigned kWpa8021xMode = 7;
constexpr uint16_t kEnglishUs = 0x0409;

// Hosts the real page in a bare window and plays the main window's part towards it: when the page
// reports a new security mode, the fixture resizes the window and has the page lay itself out
// again. Without that reaction the geometry checks would see the old layout.
class ManualSetting8021xTest : public WifiHandlerTest {
  protected:
    // The order matters: the language is set before the handler starts, and the handler must
    // report 802.1X support before the page is built, since the tests expect a fourth entry in its
    // list.
    void SetUp() override {
        ensureQtWidgetApplication();
        WifiHandlerTest::SetUp();
        machine_.builder().uiLanguage(kEnglishUs);
        // A failed ASSERT inside a helper returns only from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(plugDongle());
        ASSERT_NO_FATAL_FAILURE(startHandler());
        ASSERT_TRUE(waitWithEvents([&] { return handler_->isSupportWifiSecurity802_1x(); }));
        // The texts in the machine's language, as the main window installs them.
        CKestroLibApi* const libApi = CKestroLibApi::getInstance();
        libApi->intallTranslator(libApi->getSystemLanguageID(), translator_);
        QCoreApplication::installTranslator(&translator_);

        window_ = std::make_unique<QMainWindow>();
        window_->setWindowFlags(kFramelessWindowFlags);
        window_->setAttribute(Qt::WA_TranslucentBackground);
        window_->setCentralWidget(new QWidget(window_.get()));
        page_ = new CKestroManualSettingWidget(window_->centralWidget());
        // The window is the context object, so the connection ends with it. Everything lives on
        // one thread, so the slot runs inside setCurrentIndex and the tests can check sizes
        // straight after choosing a mode, without running the event loop.
        QObject::connect(page_, &CKestroManualSettingWidget::sigManualSettingChangeSecurityMode,
                         window_.get(), [this](unsigned int mode) {
                             paintWindowBackground(*window_, kPageWidth,
                                                   CKestroManualSettingWidget::pageHeightFor(mode));
                             page_->updateManualSettingUI(false);
                         });
        // The network name and address given here are what the address field and the saved
        // settings are later compared with.
        page_->setKestroZiveWifiApDefaultInfo(QStringLiteral("Corp"),
                                              QStringLiteral("192.168.43.1"));
        paintWindowBackground(*window_, kPageWidth, CKestroManualSettingWidget::pageHeightFor(0));
        page_->updateManualSettingUI(true);
        page_->show();
        window_->show();
    }

    void choose8021x() {
        auto* const security = page_->findChild<QComboBox*>();
        // Guards the index below, which is valid only with four entries. The assertion leaves just
        // this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(security->count(), 4);
        security->setCurrentIndex(3);
    }

    // Searches all descendants of the page and gives the first match, or null. A widget counts as
    // visible only if its ancestors are shown too, so this finds nothing before SetUp has shown
    // the window.
    template <typename T>
    T* visibleWithText(unsigned textId) const {
        for (T* widget : page_->findChildren<T*>()) {
            if (widget->isVisible() && widget->text() == uiText(textId)) {
                return widget;
            }
        }
        return nullptr;
    }
    // Line edits are told apart by their position in their parent, which depends on the chosen
    // mode: the row at y 130 holds the user name only in the 802.1X mode.
    QLineEdit* visibleEditAt(QPoint position) const {
        for (QLineEdit* edit : page_->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->pos() == position) {
                return edit;
            }
        }
        return nullptr;
    }

    void saveScreenshot(const std::string& name) {
        // Lets pending layout and paint events finish, so that the picture shows the state just
        // set up.
        QCoreApplication::processEvents();
        const fs::path folder =
            fs::path(TARPEX_SCREENSHOT_FOLDER) / (kWindowsFlavour ? "windows" : "macos");
        fs::create_directories(folder);
        window_->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
    }

#ifdef TARPEX_WINDOWS_FLAVOUR
    static constexpr bool kWindowsFlavour = true;
#else
    static constexpr bool kWindowsFlavour = false;
#endif

    // Declared before the window so that it is destroyed after it; a translator removes itself
    // from the application when destroyed, which would otherwise happen while the page still
    // exists.
    QTranslator translator_;
    std::unique_ptr<QMainWindow> window_;
    CKestroManualSettingWidget* page_ = nullptr;  // owned by the window
};

TEST_F(ManualSetting8021xTest, TheFourthModeAddsTheUserNameRowAndMovesTheRestDown) {
    auto* const security = page_->findChild<QComboBox*>();
    ASSERT_EQ(security->count(), 4);
    EXPECT_EQ(security->itemData(3).toUInt(), kWpa8021xMode);
    EXPECT_EQ(security->itemText(3), L::getInstance()->getSecurityModeString(kWpa8021xMode));
    EXPECT_EQ(visibleWithText<QLabel>(L::TEXT_SECURITY_MODE_USER_NAME), nullptr);

    ASSERT_NO_FATAL_FAILURE(choose8021x());
    EXPECT_EQ(visibleWithText<QLabel>(L::TEXT_SECURITY_MODE_USER_NAME)->text(),
              QStringLiteral("Username"));
    EXPECT_EQ(page_->size(), QSize(500, 370));
    EXPECT_EQ(window_->size(), QSize(500, 370));

    // Labels: right-aligned, 110 wide, at x 40; fields: 180 x 30 at x 160.
    struct Row {
        unsigned labelText;
        int y;
    };
    // Rows follow each other at a distance of 40, except that the address row stands 70 below the
    // password, leaving room for the show-password box between them.
    for (const Row row : {Row{L::TEXT_NETWORK_SSID, 50}, Row{L::TEXT_SECURITY, 90},
                          Row{L::TEXT_SECURITY_MODE_USER_NAME, 130}, Row{L::TEXT_PASSWORD, 170},
                          Row{L::TEXT_DEVICE_IP, 240}}) {
        SCOPED_TRACE(uiText(row.labelText).toStdString());
        const QLabel* const label = visibleWithText<QLabel>(row.labelText);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), QPoint(40, row.y));
        EXPECT_EQ(label->width(), 110);
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignRight));
        // Probes the middle of the expected field, for example (250, 65) in the first row, so that
        // combo box and line edits can be checked alike without knowing their type.
        const QWidget* const field = page_->childAt(160 + 90, row.y + 15);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->geometry(), QRect(160, row.y, 180, 30));
    }
    QLineEdit* const userName = visibleEditAt(QPoint(160, 130));
    ASSERT_NE(userName, nullptr);
    // One more than the longest name Save accepts, so a name of 256 characters can be entered
    // whole and then be refused instead of being cut to fit.
    EXPECT_EQ(userName->maxLength(), 256);
    EXPECT_EQ(visibleEditAt(QPoint(160, 170))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(visibleEditAt(QPoint(160, 240))->text(), QStringLiteral("192.168.43.1"));

    const auto* const showPassword = page_->findChild<QCheckBox*>();
    ASSERT_TRUE(showPassword->isVisible());
    // The box ends at x 185, exactly where its label starts.
    EXPECT_EQ(showPassword->geometry(), QRect(165, 205, 20, 20));
    const QLabel* const showPasswordLabel = visibleWithText<QLabel>(L::TEXT_SHOW_PASSWORD);
    ASSERT_NE(showPasswordLabel, nullptr);
    EXPECT_EQ(showPasswordLabel->pos(), QPoint(185, 200));
    EXPECT_EQ(showPasswordLabel->width(), 280);
    EXPECT_TRUE(showPasswordLabel->alignment().testFlag(Qt::AlignLeft));
    EXPECT_EQ(page_->findChild<CImagePushButton*>()->geometry(), QRect(345, 50, 33, 33));

    // Exit and Save: natural sizes, centred as a pair 30 apart, tops on y 320.
    const QPushButton* const exit = visibleWithText<QPushButton>(L::TEXT_EXIT);
    const QPushButton* const save = visibleWithText<QPushButton>(L::TEXT_SAVE);
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(save, nullptr);
    // 470 is the page width of 500 less the gap of 30. With widths of 80 and 90, Exit would start
    // at (470 - 170) / 2 = 150 and Save at 150 + 80 + 30 = 260, leaving 150 free on both sides.
    EXPECT_EQ(exit->pos(), QPoint((470 - exit->width() - save->width()) / 2, 320));
    EXPECT_EQ(save->pos(), QPoint(exit->x() + exit->width() + 30, 320));
    saveScreenshot("19-manual-setting-8021x");

    // Another mode takes the user-name row away again.
    security->setCurrentIndex(2);
    // Both the height and the password row drop by 40, the height of the row that went away.
    EXPECT_EQ(window_->size(), QSize(500, 330));
    EXPECT_EQ(visibleWithText<QLabel>(L::TEXT_SECURITY_MODE_USER_NAME), nullptr);
    EXPECT_EQ(visibleWithText<QLabel>(L::TEXT_PASSWORD)->pos(), QPoint(40, 130));
}

TEST_F(ManualSetting8021xTest, SaveSendsTheUserNameOnlyWhenItFitsTheDonglesField) {
    struct Case {
        QString userName;
        bool accepted;
    };
    // The limits lie between 255 and 256 characters and at the empty name; the last name is
    // refused although it has only two characters, so length is not the only criterion. A refused
    // name comes before an accepted one, which also proves that the error disappears again.
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("alice"), true},
        {QString(255, QLatin1Char('a')), true},
        {QString(256, QLatin1Char('a')), false},
        {QStringLiteral("\u540d\u524d"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName.size());
        // All cases share one page, so each begins with the same full update that SetUp makes.
        page_->updateManualSettingUI(true);
        ASSERT_NO_FATAL_FAILURE(choose8021x());
        // A new spy for each case starts counting at zero.
        QSignalSpy saved(page_, &CKestroManualSettingWidget::sigSaveKestroZiveSetting);
        visibleEditAt(QPoint(160, 130))->setText(c.userName);
        visibleEditAt(QPoint(160, 170))->setText(QStringLiteral("correct horse"));
        visibleWithText<QPushButton>(L::TEXT_SAVE)->click();
        // Has to be fatal, because reading the first emission below needs one to exist.
        ASSERT_EQ(saved.count(), c.accepted ? 1 : 0);
        const QLabel* const error = visibleWithText<QLabel>(L::TEXT_INVALID_USER_NAME);
        if (c.accepted) {
            EXPECT_EQ(error, nullptr);
            const auto info = saved.at(0).at(0).value<WifiKestro_WifApInfo>();
            EXPECT_EQ(info.ssid, QStringLiteral("Corp"));
            EXPECT_EQ(info.securityMode, kWpa8021xMode);
            EXPECT_EQ(info.name, c.userName);
            EXPECT_EQ(info.password, QStringLiteral("correct horse"));
            EXPECT_EQ(info.ip, QStringLiteral("192.168.43.1"));
        } else {
            // The error spans y 280 to 320, from 10 below the address field to the top of the
            // buttons, with margins of 20 at either side.
            ASSERT_NE(error, nullptr);
            // The error sits below the address row, across the page.
            EXPECT_EQ(error->geometry(), QRect(20, 280, 460, 40));
        }
    }
}

}  // namespace
}  // namespace kestro::test
