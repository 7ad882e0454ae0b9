/*
 * Lays out a message page once in the constructor and fills it later: setMessage sets the two
 * texts and shows the widgets, and may be called again with new ones. A click on OK is only passed
 * on as a signal. The page does not hide itself, so the receiver has to do that.
 */
#include "message_widget.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "language_string.h"
#include "tool_window_look.h"

CMessageWidget::CMessageWidget(int language, const QString& fontFamily, QWidget* parent)
    : QWidget(parent), m_language(language), m_fontFamily(fontFamily) {
    prepareDialog(*this, fontFamily);
    setFixedSize(kToolWindowWidth, 200);

    m_pTitleLabel = makeDialogTitle(language, this);
    m_pTitleLabel->setFixedWidth(460);
    m_pTitleLabel->move(20, 20);

    m_pWarningIconLabel = new QLabel(this);
    const QPixmap warning(QStringLiteral(":/images/icon_warning.png"));
    m_pWarningIconLabel->setPixmap(warning);
    m_pWarningIconLabel->setFixedSize(warning.size());
    m_pWarningIconLabel->move((kToolWindowWidth - warning.width()) / 2, 60);

    m_pTextLabel = new QLabel(this);
    m_pTextLabel->setStyleSheet(QLatin1String(kDialogTextStyle));
    m_pTextLabel->setAlignment(Qt::AlignCenter);
    m_pTextLabel->setFixedSize(460, 50);
    m_pTextLabel->move(20, 100);
    m_pTextLabel->setWordWrap(true);
    // Kept out of sight until setMessage supplies a text.
    m_pTextLabel->hide();

    m_pOkButton =
        makeDialogButton(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_OK), this);
    // Measured from the button's lower edge: it ends at 184, 16 pixels above the page's bottom,
    // whatever height the button has.
    m_pOkButton->move((kToolWindowWidth - m_pOkButton->width()) / 2, 184 - m_pOkButton->height());
    connect(m_pOkButton, &QPushButton::clicked, this, &CMessageWidget::slot_OkButtonClicked);
}

void CMessageWidget::setMessage(const QString& title, const QString& text) {
    m_pTitleLabel->setText(title);
    m_pTitleLabel->show();
    m_pTextLabel->setText(text);
    m_pTextLabel->show();
    m_pOkButton->show();
}

void CMessageWidget::slot_OkButtonClicked() {
    emit sigMessageWidgetOkButtonClicked();
}
