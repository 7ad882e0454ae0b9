// A button drawn from two images: the normal one, and the hover one while the mouse is over it.
// Its size is the normal image's. Used through QPushButton's clicked().
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

class QEnterEvent;

class CImagePushButton : public QPushButton {
    Q_OBJECT

  public:
    CImagePushButton(QPixmap normal, QPixmap hover, QWidget* parent);

    // 0 normal, 1 hovered.
    int hoverState() const { return m_hoverState; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_normal;
    QPixmap m_hover;
    int m_hoverState = 0;
};

// The colour of the icon-and-text buttons when the mouse is not over them.
inline const QColor kIconTextNormalColour(196, 196, 196);

// The image of an icon-and-text button: the 25 x 25 white `piece` recoloured in `colour`,
// followed by `text` in `fontFamily` at 13 pixels and the same colour; (text width + 27) x 25.
QPixmap iconTextButtonImage(const QPixmap& piece, const QColor& colour, const QString& text,
                            const QString& fontFamily);

// The width of `text` in `fontFamily` at 13 pixels, as the pages measure their texts.
int textWidth13(const QString& text, const QString& fontFamily);
