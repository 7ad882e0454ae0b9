// The settings-lock dialogs and flows on dongles that keep the lock themselves and on a dongle
// whose lock lives in the settings database on its volume: what the pages show, their heights,
// and what reaches the dongles and the database file.
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "core/zra_setting_database.h"
#include "core/zra_setting_format.h"
#include "device_update.h"
#include "language_string.h"
#include "password_setting_widget.h"
#include "tool_window_fixture.h"
#include "window_pages.h"

namespace kestro::test {
namespace {

using machine::Shape;
namespace fs = std::filesystem;

constexpr uint8_t kSystemFamily = 0x10;
constexpr uint8_t kSaveGeneralData = 0x10;
constexpr dongle::FirmwareVersion kWithoutLockSupport{1, 0, 0, 8};

dongle::WifiSetup lockedWith(const std::string& item) {
    dongle::WifiSetup setup;
    setup.generalData["WIFI_PROTECTION"] = std::vector<uint8_t>(item.begin(), item.end());
    return setup;
}

class LockFlowTest : public ToolWindowTest {
  protected:
    bool shows(unsigned id) const { return showsText(*window_, toolText(id)); }
    QLineEdit* field(unsigned placeholderId) const {
        return visibleField(*window_, toolText(placeholderId));
    }
    // Fills the new-password and confirmation fields and confirms.
    void applyPassword(const QString& password, const QString& confirmation) {
        QLineEdit* const newPassword = field(CLanguageString::TEXT_STR_ID_CREATE_PASSWORD);
        QLineEdit* const confirm = field(CLanguageString::TEXT_STR_ID_CONFIRM_PASSWORD);
        ASSERT_NE(newPassword, nullptr);
        ASSERT_NE(confirm, nullptr);
        newPassword->setText(password);
        confirm->setText(confirmation);
        ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    }
    // The writing page, then the page after the writes.
    void waitForWrites() {
        ASSERT_TRUE(shows(CLanguageString::TEXT_STR_ID_LOCK_SETTING_WRITING));
        saveToolScreenshot(*window_, "lock-writing");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shows(CLanguageString::TEXT_STR_ID_LOCK_SETTING_WRITING); }, kPageWait));
    }
    // The two choice boxes of the setting page: unlock, then lock.
    std::pair<QCheckBox*, QCheckBox*> choiceBoxes() const {
        auto* const page = window_->findChild<CKestroPasswordSettingWidget*>();
        const QList<QCheckBox*> boxes = page->findChildren<QCheckBox*>();
        return {boxes.value(0), boxes.value(1)};
    }

    fs::path databaseFile(const std::string& drive) {
        return volume(drive) / ".Configure" / zra_setting::kFileName;
    }
    // The lock switch and password the database file holds.
    std::pair<int, QString> databaseLock(const std::string& drive) {
        ZraSettingDatabase database(QString::fromStdString(databaseFile(drive).string()),
                                    QStringLiteral("lock-test"));
        EXPECT_TRUE(database.open("test", ZraSettingDatabase::OpenMode::ExistingOnly));
        return {database.readColumn(zra_setting::kSwitchColumn).value_or(-1).toInt(),
                database.readColumn(zra_setting::kPasswordColumn).value_or(QString()).toString()};
    }
};

// One device, unlocked: the setting page opens with the lock off; the rule and the confirmation
// are checked on the page; the new lock reaches the dongle, and then must be given to change
// it again.
TEST_F(LockFlowTest, OneDeviceLockedAndUnlocked) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroEmeaVx20, "E");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    // The row's lock button.
    window_->findChild<CDeviceUpdate*>()->findChild<QPushButton*>()->click();
    EXPECT_EQ(window_->size(), QSize(500, 200));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("KestroZive Settings Lock")));
    auto [unlockBox, lockBox] = choiceBoxes();
    ASSERT_NE(lockBox, nullptr);
    EXPECT_TRUE(unlockBox->isChecked());
    EXPECT_FALSE(lockBox->isChecked());
    EXPECT_EQ(field(CLanguageString::TEXT_STR_ID_CREATE_PASSWORD), nullptr);
    saveToolScreenshot(*window_, "lock-setting-unlock");

    // The chosen box stays checked when it is clicked: the page always shows the choice that
    // Confirm applies.
    unlockBox->click();
    EXPECT_TRUE(unlockBox->isChecked());
    EXPECT_FALSE(lockBox->isChecked());
    lockBox->click();
    EXPECT_EQ(window_->size(), QSize(500, 300));
    lockBox->click();
    EXPECT_TRUE(lockBox->isChecked());
    EXPECT_FALSE(unlockBox->isChecked());
    EXPECT_NE(field(CLanguageString::TEXT_STR_ID_CREATE_PASSWORD), nullptr);
    saveToolScreenshot(*window_, "lock-setting-lock");
    struct Refused {
        const char* password;
        const char* confirmation;
        unsigned error;
    };
    const Refused refused[] = {
        {"Short1A", "Short1A", CLanguageString::TEXT_STR_ID_CREATE_PW_WRONG},
        {"alllower12", "alllower12", CLanguageString::TEXT_STR_ID_CREATE_PW_WRONG},
        // Characters the dongle's Latin-1 text cannot hold.
        {"Пароль12Ab", "Пароль12Ab", CLanguageString::TEXT_STR_ID_CREATE_PW_WRONG},
        {"Secret123", "secret123", CLanguageString::TEXT_STR_ID_CREATE_PW_NOT_MATCH},
    };
    for (const Refused& test : refused) {
        SCOPED_TRACE(test.password);
        ASSERT_NO_FATAL_FAILURE(
            applyPassword(QString::fromUtf8(test.password), QString::fromUtf8(test.confirmation)));
        EXPECT_TRUE(shows(test.error));
        EXPECT_EQ(window_->size(), QSize(500, 320));
    }
    saveToolScreenshot(*window_, "lock-setting-error");
    EXPECT_EQ(dongle->wifi()->requestCount(kSystemFamily, kSaveGeneralData), 1u);  // the scan's

    applyPassword(QString::fromUtf8("Grüße123A"), QString::fromUtf8("Grüße123A"));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());
    EXPECT_EQ(lockItem(*dongle),
              "1Gr\xFC\xDF"
              "e123A");
    EXPECT_TRUE(showsText(*window_, QStringLiteral("1 Kestro found.")));

    // Locked now: its password is asked first; a wrong one keeps the page.
    window_->slot_UpdateDeviceLockButtonClicked(0);
    EXPECT_EQ(window_->size(), QSize(500, 200));
    QLineEdit* const password = field(CLanguageString::TEXT_STR_ID_ENTER_PW_HERE);
    ASSERT_NE(password, nullptr);
    password->setText(QStringLiteral("grüße123a"));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_ENTER_PW_WRONG));
    EXPECT_TRUE(password->text().isEmpty());
    saveToolScreenshot(*window_, "lock-password-wrong");
    password->setText(QString::fromUtf8("Grüße123A"));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    EXPECT_EQ(window_->size(), QSize(500, 300));
    std::tie(unlockBox, lockBox) = choiceBoxes();
    EXPECT_TRUE(lockBox->isChecked());

    // Unlocking sends an empty password, which clears the lock.
    unlockBox->click();
    EXPECT_EQ(window_->size(), QSize(500, 200));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());
    EXPECT_EQ(lockItem(*dongle), "0");
}

// A refused write shows the message page; its OK leads back to the list.
TEST_F(LockFlowTest, RefusedWriteShowsTheMessagePage) {
    dongle::DongleFirmware* dongle = plug(Shape::KestroOneVx25, "");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    dongle->wifi()->script(kSystemFamily, kSaveGeneralData,
                           {.action = dongle::ReplyRule::Action::Refuse});
    window_->slot_UpdateDeviceLockButtonClicked(0);
    choiceBoxes().second->click();
    ASSERT_NO_FATAL_FAILURE(
        applyPassword(QStringLiteral("Secret123"), QStringLiteral("Secret123")));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("KestroOne Settings Lock")));
    saveToolScreenshot(*window_, "lock-message");
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_OK)));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("1 Kestro found.")));
    // The record keeps its old lock: the lock button opens the setting page directly.
    window_->slot_UpdateDeviceLockButtonClicked(0);
    EXPECT_TRUE(choiceBoxes().first->isChecked());
}

// Several devices: the passwords given decide which devices are written; a device whose
// password was not given stays as it was and turns its LEDs to the error state; a second
// attempt writes only that device.
TEST_F(LockFlowTest, SeveralDevicesWriteOnlyThoseWithAKnownPassword) {
    dongle::WifiSetup oldFirmware = lockedWith("0");
    oldFirmware.version = kWithoutLockSupport;
    plug(Shape::KestroWwVx10, "E", oldFirmware);
    {
        fs::create_directories(databaseFile("E").parent_path());
        ZraSettingDatabase database(QString::fromStdString(databaseFile("E").string()));
        ASSERT_TRUE(database.open("test"));
        database.writeColumn(zra_setting::kSwitchColumn, zra_setting::kSwitchColumnType, 1);
        database.writeColumn(zra_setting::kPasswordColumn, zra_setting::kPasswordColumnType,
                             QStringLiteral("Shared123"));
    }
    dongle::DongleFirmware* zive = plug(Shape::KestroEmeaVx20, "F", lockedWith("1Shared123"));
    dongle::DongleFirmware* other = plug(Shape::KestroLaVx20, "G", lockedWith("1Other4567"));
    plug(Shape::UsbStick, "H");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    EXPECT_NE(multiLockButton(), nullptr);

    // Two distinct passwords among the locked devices of three kinds: two fields.
    multiLockButton()->click();
    EXPECT_EQ(window_->size(), QSize(500, 250));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_ENTER_PW_TO_CONTINUE));
    EXPECT_FALSE(visibleChild<QScrollArea>(*window_));
    QLineEdit* const first = visibleField(*window_, QStringLiteral("Enter 1st password here"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(visibleField(*window_, QStringLiteral("Enter 2nd password here")), nullptr);
    saveToolScreenshot(*window_, "lock-multi-passwords");
    first->setText(QStringLiteral("Shared123"));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    EXPECT_EQ(window_->size(), QSize(500, 300));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_MULTI_SETTING_LOCK));
    EXPECT_TRUE(choiceBoxes().second->isChecked());
    ASSERT_NO_FATAL_FAILURE(
        applyPassword(QStringLiteral("Fresh789A"), QStringLiteral("Fresh789A")));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());

    EXPECT_EQ(databaseLock("E"), std::pair(1, QStringLiteral("Fresh789A")));
    EXPECT_EQ(lockItem(*zive), "1Fresh789A");
    EXPECT_EQ(lockItem(*other), "1Other4567");
    ASSERT_TRUE(other->keypad()->waitForReports(4, kReportWait));
    EXPECT_EQ(other->keypad()->led(4).mode, dongle::LedMode::On);
    EXPECT_EQ(window_->size(), QSize(500, 3 * 55 + 220));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SETTINGS_LOCK_FAILED));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_BACK));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_RETRY));
    EXPECT_FALSE(shows(CLanguageString::TEXT_STR_ID_OK));
    // The rows tell which devices took the lock and which did not.
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_LOCK_SUCCESS));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_PW_WRONG_LOCK_FAILED));
    saveToolScreenshot(*window_, "lock-multi-failed");

    // The later attempt, with the missing password: only the device not yet written is.
    const size_t zivesSaves = zive->wifi()->requestCount(kSystemFamily, kSaveGeneralData);
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_RETRY)));
    EXPECT_EQ(window_->size(), QSize(500, 200));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE));
    QLineEdit* const again = field(CLanguageString::TEXT_STR_ID_ENTER_PW_HERE);
    ASSERT_NE(again, nullptr);
    again->setText(QStringLiteral("Other4567"));
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_CONFIRM)));
    ASSERT_NO_FATAL_FAILURE(
        applyPassword(QStringLiteral("Fresh789A"), QStringLiteral("Fresh789A")));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());
    EXPECT_EQ(lockItem(*other), "1Fresh789A");
    EXPECT_EQ(zive->wifi()->requestCount(kSystemFamily, kSaveGeneralData), zivesSaves);
    EXPECT_EQ(window_->size(), QSize(500, 1 * 55 + 220));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SETTINGS_LOCK_SUCCESS));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_OK));
    saveToolScreenshot(*window_, "lock-multi-success");
    // OK scans again: the devices show their new locks.
    ASSERT_TRUE(clickButton(*window_, toolText(CLanguageString::TEXT_STR_ID_OK)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shows(CLanguageString::TEXT_STR_ID_UPDATE); }, kPageWait));
    EXPECT_TRUE(showsText(*window_, QStringLiteral("4 Kestros found.")));
}

// Several selected devices, none locked: the first attempt opens the setting page at once.
TEST_F(LockFlowTest, SeveralUnlockedDevicesGoStraightToTheSettingPage) {
    dongle::DongleFirmware* first = plug(Shape::KestroOneVx25, "");
    dongle::DongleFirmware* second = plug(Shape::KestroOneVx15, "");
    window_->show();
    ASSERT_NO_FATAL_FAILURE(scan());
    multiLockButton()->click();
    EXPECT_EQ(window_->size(), QSize(500, 200));
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_MULTI_SETTING_LOCK));
    EXPECT_TRUE(choiceBoxes().first->isChecked());
    choiceBoxes().second->click();
    ASSERT_NO_FATAL_FAILURE(applyPassword(QStringLiteral("Both1234"), QStringLiteral("Both1234")));
    ASSERT_NO_FATAL_FAILURE(waitForWrites());
    EXPECT_TRUE(shows(CLanguageString::TEXT_STR_ID_SETTINGS_LOCK_SUCCESS));
    EXPECT_EQ(lockItem(*first), "1Both1234");
    EXPECT_EQ(lockItem(*second), "1Both1234");
}

}  // namespace
}  // namespace kestro::test
