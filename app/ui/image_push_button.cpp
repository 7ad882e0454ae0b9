/*
 * Paints buttons from ready-made pixmaps and composes such pixmaps from an icon and a caption.
 * Mouse enter and leave just record a state and ask for a repaint, in which the image is chosen.
 * Measuring and painting of captions share one font helper, so that the computed width fits the
 * drawn text.
 */
#include "ui/image_push_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

CImagePushButton::CImagePushButton(QPixmap normal, QPixmap hover, QWidget* parent)
    : QPushButton(parent), m_normal(std::move(normal)), m_hover(std::move(hover)) {
    // Reads the member, since the parameter `normal` has been moved from by now.
    setFixedSize(m_normal.size());
    setContentsMargins(0, 0, 0, 0);
}

void CImagePushButton::enterEvent(QEnterEvent*) {
    m_hoverState = 1;
    update();
}

void CImagePushButton::leaveEvent(QEvent*) {
    m_hoverState = 0;
    update();
}

void CImagePushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), m_hoverState == 0 ? m_normal : m_hover);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

namespace {

QFont font13(const QString& fontFamily) {
    QFont font(fontFamily);
    font.setPixelSize(13);
    return font;
}

}  // namespace

int textWidth13(const QString& text, const QString& fontFamily) {
    return QFontMetrics(font13(fontFamily)).horizontalAdvance(text);
}

QPixmap iconTextButtonImage(const QPixmap& piece, const QColor& colour, const QString& text,
                            const QString& fontFamily) {
    QPixmap recoloured(piece.size());
    recoloured.fill(colour);
    // Only the piece's shape is kept: pixels outside its mask become transparent, the rest keep
    // the fill colour.
    recoloured.setMask(piece.mask());

    // A text 40 pixels wide gives a 67 x 25 image: 25 for the icon, 40 for the text, 2 spare.
    QPixmap image(textWidth13(text, fontFamily) + 27, 25);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font13(fontFamily));
    painter.setPen(colour);
    painter.drawPixmap(0, 0, recoloured);
    // 15 is the text's baseline, not its top.
    painter.drawText(25, 15, text);
    return image;
}
