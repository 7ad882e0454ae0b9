/*
 * Runs two separate labels, text and arrow, as one bubble. The constructor fills and sizes them
 * once, so place() can work from their final sizes. Whether the text label is hidden is the only
 * record of the bubble's state.
 */
#include "ui/info_bubble.h"

#include <QLabel>

#include "core/language_string.h"
#include "core/wifi_kestro_handler.h"
#include "ui/window_look.h"

InfoBubble::InfoBubble(QWidget* parent, const QString& fontFamily)
    : m_text(new QLabel(parent)), m_arrow(new QLabel(parent)) {
    int width = 0;
    const QString info = CLanguageString::getInstance()->getSoftwareInfo(
        fontFamily, 13, width, *CWifiKestroHandler::getInstance());
    m_arrow->setPixmap(QPixmap(QStringLiteral(":/images/infoMessage_right.png")));
    m_arrow->adjustSize();
    m_arrow->hide();
    m_text->setStyleSheet(QLatin1String(kBubbleStyle));
    // The extra 20 pixels make up for the left and right margins of 10 each.
    m_text->setFixedWidth(width + 20);
    m_text->setContentsMargins(10, 5, 10, 5);
    m_text->setAlignment(Qt::AlignLeft);
    m_text->setText(info);
    m_text->adjustSize();
    m_text->hide();
}

void InfoBubble::place(int textX, int top) {
    m_text->move(textX, top);
    // With a text 60 high and an arrow 20 high, the arrow sits 10 below `top`.
    m_arrow->move(textX + m_text->width(), top + (m_text->height() - m_arrow->height()) / 4);
}

void InfoBubble::toggle() {
    if (m_text->isHidden()) {
        m_arrow->raise();
        m_text->raise();
        m_arrow->show();
        m_text->show();
    } else {
        hide();
    }
}

void InfoBubble::hide() {
    m_text->hide();
    m_arrow->hide();
}

void InfoBubble::raiseIfShown() {
    if (isShown()) {
        m_text->raise();
        m_text->show();
    }
}

bool InfoBubble::isShown() const {
    // Tests the label's own hidden flag, so the answer does not depend on whether the parent is on
    // screen.
    return !m_text->isHidden();
}

int InfoBubble::textWidth() const {
    return m_text->width();
}

int InfoBubble::arrowWidth() const {
    return m_arrow->width();
}
