/*
 * Lets the user choose between locking and unlocking the settings and, for locking, type a new
 * password twice. setDevice() stores the device and the starting choice, and relayout() turns that
 * state into visible widgets and button positions. The check box slots and showError() change the
 * state without placing anything: they emit sigUpdatePasswordSettingUI, and the page takes its new
 * shape at the next relayout(). Confirm checks the password before the apply signal carries it
 * out; the page itself changes no lock.
 */
#include "password_setting_widget.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "language_string.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "tool_window_look.h"

namespace {

// With this index the title is the one for several devices, and the device name is not shown in
// it.
constexpr uint kSelectedDevicesIndex = 255;
constexpr char kCheckBoxStyle[] =
    "QCheckBox{spacing:0px;}QCheckBox::indicator{width: 14px;height: "
    "14px;}QCheckBox::indicator:unchecked{image:url(:/images/check-box-2-unselect.png);}"
    "QCheckBox::indicator:checked{image:url(:/images/check-box-2-select.png);}";
constexpr int kChoiceLeft = 100;
constexpr int kUnlockTop = 70;
constexpr int kLockTop = 100;
constexpr int kNewPasswordTop = 130;
constexpr int kConfirmPasswordTop = 170;
// Bottom edges of the buttons. The two password fields add 100 pixels (169 to 269), and a visible
// error line adds 20 more (289).
constexpr int kButtonsBottomUnlock = 169;
constexpr int kButtonsBottomLock = 269;
constexpr int kButtonsBottomLockWithError = 289;

// The dongle keeps the lock password as Latin-1 text: a password with any other character
// would reach it changed, and could then never be entered again.
bool fitsLatin1(const QString& text) {
    // "é" (U+00E9) passes and "€" (U+20AC) does not. A character beyond U+FFFF is stored as two
    // surrogates, both above 0xFF, so it is refused too. An empty text passes.
    for (const QChar character : text) {
        if (character.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

QCheckBox* makeChoiceBox(int top, QWidget* parent) {
    auto* const box = new QCheckBox(parent);
    box->setStyleSheet(QLatin1String(kCheckBoxStyle));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setContentsMargins(0, 0, 0, 0);
    box->setCursor(Qt::PointingHandCursor);
    // The size must be settled here: makeChoiceLabel() and the constructor derive their x
    // positions from the width of the box.
    box->adjustSize();
    box->move(kChoiceLeft, top);
    box->hide();
    return box;
}

QLabel* makeChoiceLabel(unsigned textId, const QCheckBox& box, QWidget* parent) {
    auto* const label = new QLabel(CLanguageString::getMultiStr(textId), parent);
    label->setStyleSheet(QLatin1String(kDialogTextStyle));
    label->adjustSize();
    // A box at x = 100 that is 14 pixels wide puts its label at x = 119.
    label->move(box.x() + box.width() + 5, box.y());
    label->hide();
    return label;
}

// The box of the current choice stays checked when it is clicked: the page always shows the
// choice that Confirm applies.
void keepChoiceChecked(QCheckBox& box) {
    // Without the blocker, checking the box again would call its stateChanged slot from inside
    // that same slot.
    const QSignalBlocker blocker(box);
    box.setChecked(true);
}

}  // namespace

// Builds every widget hidden and as a child of the page, which therefore deletes them. The boxes
// come before the labels and fields that are placed by their size. The title gets its text and
// place in setDevice(), the buttons their place in relayout().
CKestroPasswordSettingWidget::CKestroPasswordSettingWidget(int language, const QString& fontFamily,
                                                           QWidget* parent)
    : QWidget(parent), m_language(language), m_fontFamily(fontFamily) {
    prepareDialog(*this, fontFamily);

    m_pTitleLabel = makeDialogTitle(language, this);

    m_pUnlockCheckBox = makeChoiceBox(kUnlockTop, this);
    m_pLockCheckBox = makeChoiceBox(kLockTop, this);
    m_pUnlockLabel =
        makeChoiceLabel(CLanguageString::TEXT_STR_ID_DISABLE_PROTECTION, *m_pUnlockCheckBox, this);
    m_pLockLabel =
        makeChoiceLabel(CLanguageString::TEXT_STR_ID_ENABLE_PROTECTION, *m_pLockCheckBox, this);

    // 105 is kChoiceLeft plus the 5 pixel gap of makeChoiceLabel(), so the fields start at the
    // same x as the text of the lock choice.
    const int fieldLeft = 105 + m_pLockCheckBox->width();
    m_pNewPasswordLineEdit = makePasswordField(270, this);
    m_pNewPasswordLineEdit->setPlaceholderText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CREATE_PASSWORD));
    m_pNewPasswordLineEdit->move(fieldLeft, kNewPasswordTop);
    m_pConfirmPasswordLineEdit = makePasswordField(270, this);
    m_pConfirmPasswordLineEdit->setPlaceholderText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CONFIRM_PASSWORD));
    m_pConfirmPasswordLineEdit->move(fieldLeft, kConfirmPasswordTop);
    qCDebug(mendorUiLog) << "m_pConfirmPasswordLineEdit height="
                         << m_pConfirmPasswordLineEdit->height();

    m_pErrorLabel = new QLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CREATE_PW_WRONG), this);
    m_pErrorLabel->setStyleSheet(QLatin1String(kDialogErrorStyle));
    m_pErrorLabel->setAlignment(Qt::AlignCenter);
    m_pErrorLabel->setFixedSize(460, 30);
    m_pErrorLabel->setWordWrap(true);
    // Centred: (500 - 460) / 2 = 20 pixels from the left. The confirm field ends at y = 200, so
    // the error line takes 210 to 240.
    m_pErrorLabel->move((kToolWindowWidth - 460) / 2, 210);
    m_pErrorLabel->hide();

    m_pCancelButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CANCEL), this);
    m_pConfirmButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CONFIRM), this);

    // stateChanged also fires when code calls setChecked(), which is why relayout() and
    // keepChoiceChecked() block the signals of the boxes.
    connect(m_pUnlockCheckBox, &QCheckBox::stateChanged, this,
            &CKestroPasswordSettingWidget::slot_UnlockCheckBoxStateChanged);
    connect(m_pLockCheckBox, &QCheckBox::stateChanged, this,
            &CKestroPasswordSettingWidget::slot_LockCheckBoxStateChanged);
    connect(m_pCancelButton, &QPushButton::clicked, this,
            &CKestroPasswordSettingWidget::slot_CancelButtonClicked);
    connect(m_pConfirmButton, &QPushButton::clicked, this,
            &CKestroPasswordSettingWidget::slot_ApplyButtonClicked);
}

void CKestroPasswordSettingWidget::setDevice(const QString& qsDeviceName, uint deviceIndex,
                                             bool bIsSelectLock, bool bIsFirst) {
    // The state is stored before relayout() runs, because relayout() reads the choice from
    // m_bIsSelectLock. m_bIsFirst has no effect on the page and is handed back with the cancel
    // signal.
    m_qsDeviceName = qsDeviceName;
    m_deviceIndex = deviceIndex;
    m_bIsSelectLock = bIsSelectLock;
    m_bIsFirst = bIsFirst;
    m_pTitleLabel->setText(
        deviceIndex == kSelectedDevicesIndex
            ? CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_MULTI_SETTING_LOCK)
            : CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION)
                  .arg(qsDeviceName));
    // Comes after setText(), since the position depends on the width of the new text.
    centreTitle(*m_pTitleLabel, 30);
    relayout(true);
}

// With `reset` false the typed passwords and the error state survive, so the page can be laid out
// again after a failed Confirm without losing the input.
void CKestroPasswordSettingWidget::relayout(bool reset) {
    if (reset) {
        m_pNewPasswordLineEdit->clear();
        m_pConfirmPasswordLineEdit->clear();
        m_pErrorLabel->hide();
        m_bIsShowErrorMsg = false;
    }
    // The boxes are set here, not chosen by the user: their own slots must not answer.
    const QSignalBlocker unlockBlocker(m_pUnlockCheckBox);
    // Both blockers last until the function returns and so cover the two setChecked() calls below.
    const QSignalBlocker lockBlocker(m_pLockCheckBox);
    int buttonsBottom = kButtonsBottomUnlock;
    m_pUnlockCheckBox->setChecked(!m_bIsSelectLock);
    m_pLockCheckBox->setChecked(m_bIsSelectLock);
    if (m_bIsSelectLock) {
        m_pNewPasswordLineEdit->show();
        m_pConfirmPasswordLineEdit->show();
        // The error line belongs to the lock choice: the flag decides both its visibility and
        // whether the buttons move down to make room for it.
        m_pErrorLabel->setVisible(m_bIsShowErrorMsg);
        buttonsBottom = m_bIsShowErrorMsg ? kButtonsBottomLockWithError : kButtonsBottomLock;
    } else {
        m_pNewPasswordLineEdit->hide();
        m_pConfirmPasswordLineEdit->hide();
        m_pErrorLabel->hide();
    }
    placeDialogButtons(*m_pCancelButton, *m_pConfirmButton, buttonsBottom);
    m_pTitleLabel->show();
    m_pUnlockCheckBox->show();
    m_pLockCheckBox->show();
    m_pUnlockLabel->show();
    m_pLockLabel->show();
    m_pCancelButton->show();
    m_pConfirmButton->show();
}

// A click on the checked box arrives as an uncheck and is undone, so one choice is always in
// force. A check while unlock is the choice switches to lock. The unlock box stays checked until
// relayout() clears it.
void CKestroPasswordSettingWidget::slot_LockCheckBoxStateChanged(int state) {
    if (state != Qt::Checked) {
        if (m_bIsSelectLock) {
            keepChoiceChecked(*m_pLockCheckBox);
        }
        return;
    }
    if (m_bIsSelectLock) {
        return;
    }
    m_bIsSelectLock = true;
    m_pNewPasswordLineEdit->clear();
    m_pConfirmPasswordLineEdit->clear();
    // The error flag is false here: setDevice() and the unlock slot both clear it whenever they
    // make unlock the choice.
    emit sigUpdatePasswordSettingUI(true, m_bIsShowErrorMsg);
}

// Mirror of the lock slot. Leaving the lock choice also drops the error, while the typed text
// stays in the fields until the lock slot or a reset clears it.
void CKestroPasswordSettingWidget::slot_UnlockCheckBoxStateChanged(int state) {
    if (state != Qt::Checked) {
        if (!m_bIsSelectLock) {
            keepChoiceChecked(*m_pUnlockCheckBox);
        }
        return;
    }
    if (!m_bIsSelectLock) {
        return;
    }
    m_bIsSelectLock = false;
    m_pErrorLabel->hide();
    m_bIsShowErrorMsg = false;
    emit sigUpdatePasswordSettingUI(false, false);
}

void CKestroPasswordSettingWidget::slot_CancelButtonClicked() {
    emit sigPasswordSettingCancelButtonClicked(m_deviceIndex, m_bIsFirst);
}

void CKestroPasswordSettingWidget::slot_ApplyButtonClicked() {
    if (!m_bIsSelectLock) {
        // Unlocking needs no new password: the fields are not read, and an empty string is sent in
        // its place.
        emit sigPasswordSettingApplyButtonClicked(m_deviceIndex, m_qsDeviceName, QString());
        return;
    }
    const QString password = m_pNewPasswordLineEdit->text();
    // Validity is tested before equality, so an unacceptable password is reported as such even
    // when the two fields differ too.
    if (!CSystemUtil::getInstance()->checkLockPasswordIsValid(password) || !fitsLatin1(password)) {
        showError(CLanguageString::TEXT_STR_ID_CREATE_PW_WRONG);
        return;
    }
    if (password != m_pConfirmPasswordLineEdit->text()) {
        showError(CLanguageString::TEXT_STR_ID_CREATE_PW_NOT_MATCH);
        return;
    }
    emit sigPasswordSettingApplyButtonClicked(m_deviceIndex, m_qsDeviceName, password);
}

// Shows the message and leaves both fields as typed. The flag is set before the signal goes out,
// so that a relayout() made in answer to it picks the lower button position, 289 instead of 269.
void CKestroPasswordSettingWidget::showError(unsigned textId) {
    m_pErrorLabel->setText(CLanguageString::getMultiStr(textId));
    m_pErrorLabel->show();
    m_bIsShowErrorMsg = true;
    emit sigUpdatePasswordSettingUI(true, true);
}
