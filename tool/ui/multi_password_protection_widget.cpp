/*
 * Builds a password page whose number of fields changes from call to call. The constructor makes
 * the fixed parts; setPasswordFieldList must follow, as it creates the fields, sizes the page and
 * shows it all. The buttons only emit signals carrying the stored title, the entries and the
 * first-step flag, so checking the passwords is up to the receiver.
 */
#include "multi_password_protection_widget.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "language_string.h"
#include "system_util.h"
#include "tool_window_look.h"

namespace {

constexpr int kEnglish = 5;
constexpr int kFieldPitch = 50;
constexpr int kFixedPartHeight = 150;
constexpr int kFirstFieldTop = 80;
constexpr int kButtonBottomMargin = 21;
constexpr int kTitleFontPixels = 17;

// The placeholder of field `number` (from 1) of `count`.
QString fieldPlaceholder(int number, int count, int language) {
    // A single field needs no number. With more, the text has a place for one: an ordinal word
    // form in English, the plain digits in other languages.
    if (count == 1) {
        return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_ENTER_PW_HERE);
    }
    const QString ordinal =
        language == kEnglish
            ? CSystemUtil::getInstance()->getOrdinalNumberString(static_cast<uint32_t>(number))
            : QString::number(number);
    return CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_ENTER_MULTI_PW_HERE)
        .arg(ordinal);
}

}  // namespace

CKestroMultiPasswordProtectionWidget::CKestroMultiPasswordProtectionWidget(
    int language, const QString& fontFamily, QWidget* parent)
    : QWidget(parent), m_language(language), m_fontFamily(fontFamily) {
    prepareDialog(*this, fontFamily);
    setFixedSize(kToolWindowWidth, 200);

    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setStyleSheet(QStringLiteral("font: bold 17px;color: #FFFFFF;"));
    m_pTitleLabel->setAlignment(Qt::AlignCenter);
    m_pTitleLabel->setContentsMargins(0, 0, 0, 0);
    m_pTitleLabel->setWordWrap(true);
    m_pTitleLabel->setFixedSize(460, 60);
    m_pTitleLabel->move(20, 10);
    m_pTitleLabel->hide();

    m_pCancelButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CANCEL), this);
    m_pConfirmButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_CONFIRM), this);
    connect(m_pCancelButton, &QPushButton::clicked, this,
            &CKestroMultiPasswordProtectionWidget::slot_CancelButton);
    connect(m_pConfirmButton, &QPushButton::clicked, this,
            &CKestroMultiPasswordProtectionWidget::slot_OkButton);
}

// Can be called repeatedly; each call starts with fresh, empty fields. The title is not displayed:
// it is kept and returned with the confirm signal, while the visible heading depends on bIsFirst
// alone.
void CKestroMultiPasswordProtectionWidget::setPasswordFieldList(const QString& title, int count,
                                                                bool bIsFirst) {
    m_qsTitle = title;
    m_bIsFirst = bIsFirst;
    const int height = count * kFieldPitch + kFixedPartHeight;
    setFixedSize(kToolWindowWidth, height);
    // The old fields are children of this page and would remain on it if only the list were
    // cleared. Deleting comes first, as clearing loses the pointers.
    qDeleteAll(m_passwordLineEdits);
    m_passwordLineEdits.clear();

    const QString heading = CLanguageString::getMultiStr(
        bIsFirst ? CLanguageString::TEXT_STR_ID_ENTER_PW_TO_CONTINUE
                 : CLanguageString::TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE);
    m_pTitleLabel->setText(heading);
    QFont font(m_fontFamily);
    font.setPixelSize(kTitleFontPixels);
    // A heading wider than the label wraps onto more lines and is then set flush left; one that
    // fits on a line is centred.
    const bool tooWide = QFontMetrics(font).horizontalAdvance(heading) > m_pTitleLabel->width();
    m_pTitleLabel->setAlignment(tooWide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);

    for (int number = 1; number <= count; ++number) {
        QLineEdit* const field = makePasswordField(380, this);
        field->setPlaceholderText(fieldPlaceholder(number, count, m_language));
        // Three fields sit at 80, 130 and 180 on a page 3 x 50 + 150 = 300 pixels high.
        field->move(60, kFirstFieldTop + kFieldPitch * (number - 1));
        field->clear();
        // Qt does not show a child added to an already visible parent by itself, so each new field
        // needs this call.
        field->show();
        m_passwordLineEdits.append(field);
    }
    placeDialogButtons(*m_pCancelButton, *m_pConfirmButton, height - kButtonBottomMargin);
    m_pTitleLabel->show();
    m_pCancelButton->show();
    m_pConfirmButton->show();
}

void CKestroMultiPasswordProtectionWidget::slot_CancelButton() {
    emit sigExitMultiPasswordProtection(m_bIsFirst);
}

// Sends the entries in field order, empty ones included, so the list always has as many items as
// there are fields.
void CKestroMultiPasswordProtectionWidget::slot_OkButton() {
    QStringList passwords;
    for (const QLineEdit* field : m_passwordLineEdits) {
        passwords.append(field->text());
    }
    emit sigConfirmMultiPassword(m_qsTitle, passwords, m_bIsFirst);
}
