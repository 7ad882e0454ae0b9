/*
 * Asks for the password of one device and compares it with the stored one on the page itself. The
 * constructor lays out the widgets; setDevice must be called before each use, as it supplies the
 * device index and the password to compare with. The index is not interpreted here, only returned
 * with the cancel or confirm signal so that the receiver knows which device is meant.
 */
#include "password_protection_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "language_string.h"
#include "tool_window_look.h"

CKestroPasswordProtectionWidget::CKestroPasswordProtectionWidget(int language,
                                                                 const QString& fontFamily,
                                                                 QWidget* parent)
    : QWidget(parent), m_language(language), m_fontFamily(fontFamily) {
    prepareDialog(*this, fontFamily);
    setFixedSize(kToolWindowWidth, 200);

    m_pTitleLabel = makeDialogTitle(language, this);
    m_pTitleLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_ENTER_PW_TO_CONTINUE));
    m_pTitleLabel->setContentsMargins(0, 0, 0, 0);
    m_pTitleLabel->setFixedWidth(460);
    m_pTitleLabel->move(20, 20);

    m_pPasswordLineEdit = makePasswordField(380, this);
    m_pPasswordLineEdit->setPlaceholderText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_ENTER_PW_HERE));
    m_pPasswordLineEdit->move(60, 70);

    m_pErrorLabel =
        new QLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_ENTER_PW_WRONG), this);
    m_pErrorLabel->setStyleSheet(QLatin1String(kDialogErrorStyle));
    m_pErrorLabel->setAlignment(Qt::AlignCenter);
    m_pErrorLabel->setFixedSize(460, 30);
    m_pErrorLabel->move(20, 105);
    m_pErrorLabel->setWordWrap(true);
    // Its text never changes; only its visibility does, from slot_OkButton and setDevice.
    m_pErrorLabel->hide();

    m_pCancelButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CANCEL), this);
    m_pConfirmButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CONFIRM), this);
    placeDialogButtons(*m_pCancelButton, *m_pConfirmButton, 184);

    connect(m_pCancelButton, &QPushButton::clicked, this,
            &CKestroPasswordProtectionWidget::slot_CancelButton);
    connect(m_pConfirmButton, &QPushButton::clicked, this,
            &CKestroPasswordProtectionWidget::slot_OkButton);
}

// Resets the page for another device: the earlier entry and the error message must go, or they
// would appear to belong to the new one.
void CKestroPasswordProtectionWidget::setDevice(uint deviceIndex, const QString& storedPassword) {
    m_deviceIndex = deviceIndex;
    m_storedPassword = storedPassword;
    m_pTitleLabel->show();
    m_pPasswordLineEdit->clear();
    m_pPasswordLineEdit->setFocus();
    m_pPasswordLineEdit->show();
    m_pErrorLabel->hide();
    m_pCancelButton->show();
    m_pConfirmButton->show();
}

void CKestroPasswordProtectionWidget::slot_CancelButton() {
    emit sigExitPasswordProtection(m_deviceIndex);
}

// The comparison is exact, including case and spaces. A match is reported without the password
// itself, just the device index.
void CKestroPasswordProtectionWidget::slot_OkButton() {
    if (m_pPasswordLineEdit->text() == m_storedPassword) {
        emit sigConfirmPasswordCorrect(m_deviceIndex);
        return;
    }
    // A wrong entry sends no signal: the page stays open with an empty, focused field, and there
    // is no limit on tries here. The message stays until the next setDevice.
    m_pErrorLabel->show();
    m_pPasswordLineEdit->setFocus();
    m_pPasswordLineEdit->clear();
}
