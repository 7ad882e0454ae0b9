// The software-information bubble: a green text label with the program version (and the
// dongle's firmware version and Wi-Fi MAC address once known) and an arrow pointing right at
// the information button. An information button toggles it.
#pragma once

#include <QString>

class QLabel;
class QWidget;

class InfoBubble {
  public:
    // Creates both labels hidden, as children of `parent`.
    InfoBubble(QWidget* parent, const QString& fontFamily);

    // Puts the text's top left corner at (textX, top) and the arrow right of it, a quarter of
    // the height difference lower.
    void place(int textX, int top);
    // Shows (raised) when the text is hidden, otherwise hides.
    void toggle();
    void hide();
    // Raises and shows it again when its text is shown.
    void raiseIfShown();
    bool isShown() const;

    int textWidth() const;
    int arrowWidth() const;

  private:
    QLabel* m_text;
    QLabel* m_arrow;
};
