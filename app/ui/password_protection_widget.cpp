/*
 * Asks for a password and answers with one of two signals: correct entry or cancel. The page does
 * not close itself, so the receiver of the signals has to do that. showDefaultUI resets the entry
 * and the error and should run before each use, since neither signal path clears them.
 */
#include "ui/password_protection_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/language_string.h"
#include "core/system_util.h"
#include "core/zra_setting.h"
#include "ui/window_look.h"

namespace {

constexpr int kHeight = 200;
constexpr int kButtonBottom = 184;
constexpr int kPasswordMaxLength = 256;

}  // namespace

CKestroPasswordProtectionWidget::CKestroPasswordProtectionWidget(QWidget* parent)
    : QWidget(parent) {
    setStyleSheet(editPageStyleSheet(CSystemUtil::getInstance()->findBestFont()));
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(kPageWidth, kHeight);

    m_titleLabel = makePageTitle(uiText(CLanguageString::TEXT_ENTER_PW_TITLE), this);

    m_passwordEdit = makePageLineEdit(kPasswordMaxLength, this);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setContentsMargins(0, 0, 0, 0);
    m_passwordEdit->setGeometry(60, 70, 380, 30);

    // The error text is set once here; afterwards only its visibility changes. The entry ends at y
    // 100 and this label starts at 105, so showing it shifts nothing.
    m_errorLabel = new QLabel(uiText(CLanguageString::TEXT_ENTER_PW_ERROR), this);
    m_errorLabel->setStyleSheet(QLatin1String(kErrorTextStyle));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(0, 0, 0, 0);
    m_errorLabel->setFixedSize(460, 30);
    m_errorLabel->move(20, 105);
    m_errorLabel->hide();

    m_cancelButton = makePageButton(uiText(CLanguageString::TEXT_CANCEL), this);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &CKestroPasswordProtectionWidget::slot_CancelButton);
    m_okButton = makePageButton(uiText(CLanguageString::TEXT_OK), this);
    connect(m_okButton, &QPushButton::clicked, this,
            &CKestroPasswordProtectionWidget::slot_OkButton);
}

// Clears what an earlier use left behind, both the typed text and a visible error, and places the
// buttons.
void CKestroPasswordProtectionWidget::showDefaultUI() {
    m_titleLabel->show();
    m_passwordEdit->clear();
    m_passwordEdit->setFocus();
    m_passwordEdit->show();
    m_errorLabel->hide();
    placeButtonPairOnBottom(*m_cancelButton, *m_okButton, kButtonBottom);
    m_cancelButton->show();
    m_okButton->show();
}

void CKestroPasswordProtectionWidget::slot_CancelButton() {
    emit sigExitPasswordProtection();
}

void CKestroPasswordProtectionWidget::slot_OkButton() {
    // The comparison is exact: upper and lower case differ, and spaces around the entry count.
    if (m_passwordEdit->text() == CZRASetting::getInstance()->getKestroZiveProtectionPassword()) {
        emit sigConfirmPasswordCorrect();
        return;
    }
    // After a wrong entry the page stays open with an empty, focused field for the next try. There
    // is no limit on tries here, and the error stays visible until showDefaultUI hides it.
    m_errorLabel->show();
    m_passwordEdit->setFocus();
    m_passwordEdit->clear();
}
