// The settings-lock flows: the lock of one device from its row's lock button, and of the
// selected devices from the multi-lock button, with the dialog pages that host them and the
// writing of the new lock to each device.
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "device_update.h"
#include "language_string.h"
#include "lock_setting_writing_widget.h"
#include "main_window.h"
#include "mendor_log_categories.h"
#include "message_widget.h"
#include "multi_password_protection_widget.h"
#include "multi_setting_lock.h"
#include "password_protection_widget.h"
#include "password_setting_widget.h"
#include "system_util.h"
#include "tool_window_look.h"

namespace {

constexpr int kDialogPageHeight = 200;
constexpr int kLockPageHeight = 300;
constexpr int kLockPageWithErrorHeight = 320;
// The multi-password page grows by this much per field on top of the fixed height: 3 fields give 3
// * 50 + 150 = 300.
constexpr int kMultiPasswordFieldPitch = 50;
constexpr int kMultiPasswordFixedHeight = 150;
constexpr int kWriteDelayMs = 200;

// Makes a dialog of type Dialog on first use, in the main layout.
template <typename Dialog>
Dialog* dialogOnFirstUse(Dialog*& dialog, int language, const QString& fontFamily, QWidget* central,
                         QVBoxLayout* layout) {
    // The pointer comes in by reference, so the caller's member is set here and later calls get
    // the same dialog back. The central widget is its parent and deletes it.
    if (dialog == nullptr) {
        dialog = new Dialog(language, fontFamily, central);
        layout->addWidget(dialog);
    }
    return dialog;
}

}  // namespace

void MainWindow::drawPasswordProtectionUIPage(uint deviceIndex, const QString& storedPassword) {
    m_pCloseButton->hide();
    m_pLogoButton->hide();
    ProduceBackgroundImage(kToolWindowWidth, kDialogPageHeight, false);
    // dialogOnFirstUse tests for null too, but the test is needed here to connect the signals just
    // once. A second connect would run the slots twice per signal.
    if (m_pPasswordProtectionWidget == nullptr) {
        dialogOnFirstUse(m_pPasswordProtectionWidget, m_language, m_qsFontFamily, m_pCentralWidget,
                         m_pMainLayout);
        connect(m_pPasswordProtectionWidget,
                &CKestroPasswordProtectionWidget::sigExitPasswordProtection, this,
                &MainWindow::slot_ExitPasswordProtection);
        connect(m_pPasswordProtectionWidget,
                &CKestroPasswordProtectionWidget::sigConfirmPasswordCorrect, this,
                &MainWindow::slot_ConfirmPasswordCorrect);
    }
    m_pPasswordProtectionWidget->setDevice(deviceIndex, storedPassword);
    m_pPasswordProtectionWidget->show();
}

// Asks for fieldCount passwords in one go before the selected devices are changed. bIsFirst is
// handed to the dialog and comes back with its signals, where it tells
// slot_ExitMultiPasswordProtection which page to return to.
void MainWindow::drawMultiPasswordProtectionUIPage(const QString& title, int fieldCount,
                                                   bool bIsFirst) {
    m_pCloseButton->hide();
    m_pLogoButton->hide();
    ProduceBackgroundImage(
        kToolWindowWidth, fieldCount * kMultiPasswordFieldPitch + kMultiPasswordFixedHeight, false);
    if (m_pMultiPasswordProtectionWidget == nullptr) {
        dialogOnFirstUse(m_pMultiPasswordProtectionWidget, m_language, m_qsFontFamily,
                         m_pCentralWidget, m_pMainLayout);
        connect(m_pMultiPasswordProtectionWidget,
                &CKestroMultiPasswordProtectionWidget::sigExitMultiPasswordProtection, this,
                &MainWindow::slot_ExitMultiPasswordProtection);
        connect(m_pMultiPasswordProtectionWidget,
                &CKestroMultiPasswordProtectionWidget::sigConfirmMultiPassword, this,
                &MainWindow::slot_ConfirmMultiPassword);
    }
    m_pMultiPasswordProtectionWidget->setPasswordFieldList(title, fieldCount, bIsFirst);
    m_pMultiPasswordProtectionWidget->show();
}

// Last input page of both flows. deviceIndex is a row index, or kSelectedDevicesIndex for the
// multi-lock. bIsSelectLock is true when a password page came before this one and false when the
// flow opens here directly.
void MainWindow::drawPasswordSettingUIPage(const QString& name, uint deviceIndex,
                                           bool bIsSelectLock, bool bIsFirst) {
    m_pCloseButton->hide();
    m_pLogoButton->hide();
    ProduceBackgroundImage(kToolWindowWidth, bIsSelectLock ? kLockPageHeight : kDialogPageHeight,
                           false);
    if (m_pPasswordSettingWidget == nullptr) {
        dialogOnFirstUse(m_pPasswordSettingWidget, m_language, m_qsFontFamily, m_pCentralWidget,
                         m_pMainLayout);
        connect(m_pPasswordSettingWidget, &CKestroPasswordSettingWidget::sigUpdatePasswordSettingUI,
                this, &MainWindow::slot_UpdatePasswordSettingUI);
        connect(m_pPasswordSettingWidget,
                &CKestroPasswordSettingWidget::sigPasswordSettingCancelButtonClicked, this,
                &MainWindow::slot_PasswordSettingCancelButtonClicked);
        connect(m_pPasswordSettingWidget,
                &CKestroPasswordSettingWidget::sigPasswordSettingApplyButtonClicked, this,
                &MainWindow::slot_PasswordSettingApplyButtonClicked);
    }
    m_pPasswordSettingWidget->setDevice(name, deviceIndex, bIsSelectLock, bIsFirst);
    m_pPasswordSettingWidget->show();
}

// Shown while the lock is written. No signals are connected, so dialogOnFirstUse is called without
// a null test; the code that does the writing stops and hides the page.
void MainWindow::drawLockSettingWritingUIPage(const QString& title, const QString& text) {
    m_pCloseButton->hide();
    m_pLogoButton->hide();
    ProduceBackgroundImage(kToolWindowWidth, kDialogPageHeight, true);
    dialogOnFirstUse(m_pLockSettingWritingWidget, m_language, m_qsFontFamily, m_pCentralWidget,
                     m_pMainLayout);
    m_pLockSettingWritingWidget->start(title, text);
    m_pLockSettingWritingWidget->show();
}

void MainWindow::drawMessageUIPage(const QString& title, const QString& text) {
    m_pCloseButton->hide();
    m_pLogoButton->hide();
    ProduceBackgroundImage(kToolWindowWidth, kDialogPageHeight, false);
    if (m_pMessageWidget == nullptr) {
        dialogOnFirstUse(m_pMessageWidget, m_language, m_qsFontFamily, m_pCentralWidget,
                         m_pMainLayout);
        connect(m_pMessageWidget, &CMessageWidget::sigMessageWidgetOkButtonClicked, this,
                &MainWindow::slot_MessageWidgetOkButtonClicked);
    }
    m_pMessageWidget->setMessage(title, text);
    m_pMessageWidget->show();
}

// Start of the single-device flow. deviceIndex is the row's position, which is also the device's
// position in m_deviceInfoList; an index past the end is logged and the list stays as it is.
void MainWindow::slot_UpdateDeviceLockButtonClicked(uint deviceIndex) {
    if (deviceIndex >= static_cast<uint>(m_deviceInfoList.size())) {
        qCDebug(mendorUiLog, "slot_UpdateDeviceLockButtonClicked : deviceIndex = %u, over size",
                deviceIndex);
        return;
    }
    const KestroDeviceInfoTag& device = m_deviceInfoList[static_cast<qsizetype>(deviceIndex)];
    m_pListContainer->hide();
    // A stored password must be entered before it can be changed. Without one the flow goes
    // straight to the setting page.
    if (!device.password.isEmpty()) {
        drawPasswordProtectionUIPage(deviceIndex, device.password);
    } else {
        drawPasswordSettingUIPage(_getKestroProductName(device.type), deviceIndex, false, true);
    }
}

// The argument false redraws the list from m_deviceInfoList without a new scan, so rows and
// selection are kept. For kSelectedDevicesIndex the dialog is hidden and no page is drawn.
void MainWindow::slot_ExitPasswordProtection(uint deviceIndex) {
    m_pPasswordProtectionWidget->hide();
    if (deviceIndex != kSelectedDevicesIndex) {
        drawDeviceListUIPage(false);
    }
}

void MainWindow::slot_ConfirmPasswordCorrect(uint deviceIndex) {
    m_pPasswordProtectionWidget->hide();
    if (deviceIndex >= static_cast<uint>(m_deviceInfoList.size())) {
        drawDeviceListUIPage(false);
        return;
    }
    drawPasswordSettingUIPage(
        _getKestroProductName(m_deviceInfoList[static_cast<qsizetype>(deviceIndex)].type),
        deviceIndex, true, true);
}

void MainWindow::slot_MultiLockSettingButtonClicked() {
    _startMultiSettingLock(true);
}

void MainWindow::slot_MultiSettingLockFailedRetryButtonClicked() {
    _startMultiSettingLock(false);
}

// Common start of the first attempt and the retry. The plan picks the first page: the setting page
// at once, or a password page with one field per entry of plan.passwords.
void MainWindow::_startMultiSettingLock(bool bIsFirst) {
    // Passwords typed in an earlier attempt must not count in this one, least of all when the plan
    // skips the password page and nothing replaces them.
    m_enteredPasswords.clear();
    const MultiSettingLockPlan plan = planMultiSettingLock(m_deviceInfoList, bIsFirst);
    const QString title = CLanguageString::getMultiStr(plan.productTextId);
    // The result page lives in the same container as the list, so this one hide serves both the
    // first attempt and the retry.
    m_pListContainer->hide();
    if (plan.opensPasswordSetting) {
        drawPasswordSettingUIPage(title, kSelectedDevicesIndex, false, bIsFirst);
    } else {
        drawMultiPasswordProtectionUIPage(title, static_cast<int>(plan.passwords.size()), bIsFirst);
    }
}

void MainWindow::slot_ConfirmMultiPassword(QString qsTitle, QStringList qsPasswordList,
                                           bool bIsFirst) {
    m_enteredPasswords = qsPasswordList;
    m_pMultiPasswordProtectionWidget->hide();
    drawPasswordSettingUIPage(qsTitle, kSelectedDevicesIndex, true, bIsFirst);
}

// A first attempt came from the list and goes back there. A retry came from the failed result
// page, so that page is drawn again with success false.
void MainWindow::slot_ExitMultiPasswordProtection(bool bIsFirst) {
    m_pMultiPasswordProtectionWidget->hide();
    if (bIsFirst) {
        drawDeviceListUIPage(false);
    } else {
        drawMultiSettingLockResultUIPage(_selectedLockableCount(), false);
    }
}

// Resizes the setting page when its content changes. The error text adds height in the taller form
// alone: 320 with it and 300 without, but 200 either way when bIsSelectLock is false.
void MainWindow::slot_UpdatePasswordSettingUI(bool bIsSelectLock, bool bIsShowErrorMsg) {
    int height = kDialogPageHeight;
    if (bIsSelectLock) {
        height = bIsShowErrorMsg ? kLockPageWithErrorHeight : kLockPageHeight;
    }
    ProduceBackgroundImage(kToolWindowWidth, height, false);
    m_pPasswordSettingWidget->relayout(false);
    m_pPasswordSettingWidget->show();
}

// Cancel returns to where the flow began: a single device or a first multi-lock to the list, a
// retried multi-lock to the failed result page.
void MainWindow::slot_PasswordSettingCancelButtonClicked(uint deviceIndex, bool bIsFirst) {
    m_pPasswordSettingWidget->hide();
    if (deviceIndex != kSelectedDevicesIndex || bIsFirst) {
        drawDeviceListUIPage(false);
    } else {
        drawMultiSettingLockResultUIPage(_selectedLockableCount(), false);
    }
}

// Keeps the request in members, because the timer calls
// slot_PasswordSettingApplyButtonClickedAction without arguments. An empty qsPassword is a request
// to unlock.
void MainWindow::slot_PasswordSettingApplyButtonClicked(uint deviceIndex, QString qsDeviceName,
                                                        QString qsPassword) {
    m_pendingLockIndex = deviceIndex;
    m_pendingLockPassword = qsPassword;
    m_pPasswordSettingWidget->hide();
    const QString title =
        deviceIndex == kSelectedDevicesIndex
            ? CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_MULTI_SETTING_LOCK)
            : CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION)
                  .arg(qsDeviceName);
    drawLockSettingWritingUIPage(
        title, CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_LOCK_SETTING_WRITING));
    // The writing page is painted before the writes block this thread.
    QTimer::singleShot(kWriteDelayMs, this,
                       &MainWindow::slot_PasswordSettingApplyButtonClickedAction);
}

// Second half of Apply, run by the timer. It writes a single device itself and leaves the selected
// devices to _applyMultiSettingLock. Each way out stops and hides the writing page before the next
// one is drawn.
void MainWindow::slot_PasswordSettingApplyButtonClickedAction() {
    const QString password = m_pendingLockPassword;
    if (m_pendingLockIndex == kSelectedDevicesIndex) {
        _applyMultiSettingLock(password);
        return;
    }
    if (m_pendingLockIndex >= static_cast<uint>(m_deviceInfoList.size())) {
        m_pLockSettingWritingWidget->stop();
        m_pLockSettingWritingWidget->hide();
        drawDeviceListUIPage(false);
        return;
    }
    const auto index = static_cast<qsizetype>(m_pendingLockIndex);
    // The change is made on a copy. If the write fails, the list entry keeps the old password and
    // lock state, and the next redraw of the row still shows them.
    KestroDeviceInfoTag device = m_deviceInfoList[index];
    device.bIsLocked = !password.isEmpty();
    device.password = password;
    const bool written = _setKestroPassword(device);
    m_pLockSettingWritingWidget->stop();
    m_pLockSettingWritingWidget->hide();
    if (written) {
        m_deviceInfoList[index] = device;
        drawDeviceListUIPage(false);
        return;
    }
    drawMessageUIPage(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION)
            .arg(_getKestroProductName(device.type)),
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED));
}

// Writes one password to the selected lockable devices and shows the outcome in their rows.
// Example: three devices hold no password, "a" and "b", and "a" was typed. If the writes succeed,
// the first two are changed, the third is refused, and 2 successes out of 3 give the failed result
// page.
void MainWindow::_applyMultiSettingLock(const QString& password) {
    CSystemUtil* const util = CSystemUtil::getInstance();
    const bool locking = !password.isEmpty();
    int deviceCount = 0;
    int successCount = 0;
    for (int index = 0; index < m_deviceInfoList.size(); ++index) {
        KestroDeviceInfoTag& device = m_deviceInfoList[index];
        CDeviceUpdate* const row = m_deviceUpdateList.value(index);
        const auto showResult = [row](uint32_t result, const QString& shownPassword) {
            if (row != nullptr) {
                row->showLockSettingResult(result, shownPassword);
            }
        };
        if (!device.bIsSelected) {
            showResult(LOCK_SETTING_NONE, device.password);
            continue;
        }
        // Devices that cannot be locked, or were written in an earlier attempt since the last
        // scan, leave the selection here. A retry thus works on the failed ones and does not count
        // the finished ones.
        if (!util->isLockableDeviceType(device.type) || device.bIsLockSettingDone) {
            device.bIsSelected = false;
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            showResult(LOCK_SETTING_NONE, device.password);
            continue;
        }
        ++deviceCount;
        // A device without a password needs no match. Otherwise one of the typed passwords must
        // equal the stored one, upper and lower case counting; which field it was typed in does
        // not matter.
        if (!device.password.isEmpty() &&
            !m_enteredPasswords.contains(device.password, Qt::CaseSensitive)) {
            showResult(locking ? LOCK_SETTING_WRONG_PASSWORD_LOCKING
                               : LOCK_SETTING_WRONG_PASSWORD_UNLOCKING,
                       device.password);
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            _setKestroLedState(device, KESTRO_LED_ERROR);
            continue;
        }
        // Again a copy, so a failed write leaves the old password in the list for the next attempt
        // to compare with. bIsLockSettingDone is set after a successful write and makes a retry
        // skip the device.
        KestroDeviceInfoTag changed = device;
        changed.bIsLocked = locking;
        changed.password = password;
        if (_setKestroPassword(changed)) {
            changed.bIsLockSettingDone = true;
            device = changed;
            showResult(locking ? LOCK_SETTING_LOCKED : LOCK_SETTING_UNLOCKED, password);
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            ++successCount;
        } else {
            showResult(LOCK_SETTING_WRITE_FAILED, device.password);
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            _setKestroLedState(device, KESTRO_LED_ERROR);
        }
    }
    m_pLockSettingWritingWidget->stop();
    m_pLockSettingWritingWidget->hide();
    drawMultiSettingLockResultUIPage(deviceCount, successCount == deviceCount);
}

void MainWindow::slot_MessageWidgetOkButtonClicked() {
    m_pMessageWidget->hide();
    drawDeviceListUIPage(false);
}

// Draws the outcome in the list page's own container, so drawDeviceListUIPage must have run
// before. Header widgets of the list are hidden and the result row is shown instead; the row
// widgets carry the results that _applyMultiSettingLock gave them.
void MainWindow::drawMultiSettingLockResultUIPage(int deviceCount, bool success) {
    ProduceBackgroundImage(kToolWindowWidth, deviceRunPageHeight(deviceCount), true);
    m_pScanButton->hide();
    m_pUpgradeButton->hide();
    m_pFoundLabel->hide();
    m_pFailureTextLabel->hide();
    m_pSelectBar->hide();
    m_pCloseButton->show();
    m_pListTitleLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_MULTI_SETTING_LOCK));
    m_pResultIconLabel->setPixmap(QPixmap(success ? QStringLiteral(":/images/icon_ok.png")
                                                  : QStringLiteral(":/images/icon_warning_2.png")));
    m_pResultTextLabel->setText(
        CLanguageString::getMultiStr(success ? CLanguageString::TEXT_STR_ID_SETTINGS_LOCK_SUCCESS
                                             : CLanguageString::TEXT_STR_ID_SETTINGS_LOCK_FAILED));
    m_pResultRow->show();
    // Success offers OK, failure offers Back and Retry. drawDeviceListUIPage hides the three
    // again.
    m_pOkButton->setVisible(success);
    m_pBackButton->setVisible(!success);
    m_pRetryButton->setVisible(!success);
    _setRowsAreaHeight(deviceCount);
    m_pListContainer->show();
    m_pCloseButton->raise();
}
