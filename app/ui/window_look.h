// The look that the main program's windows share: the common style sheet, the rounded gradient
// background of their pages, and dragging a frameless window by the mouse.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

class QMainWindow;
class QMouseEvent;

// The style sheet of buttons, labels and progress bars, for the font family `fontFamily`.
QString commonStyleSheet(const QString& fontFamily);

// A width x height background: a vertical gradient from #404242 to #141417 in a rectangle with
// corners of radius 5, transparent outside them.
QPixmap roundedBackground(int width, int height);

// Sizes `window` to width x height and gives its central widget the rounded background.
void paintWindowBackground(QMainWindow& window, int width, int height);

// Places `window` in the centre of the desktop's available area.
void centreOnDesktop(QMainWindow& window);

// A frameless window follows the mouse while its left button is held down on it.
class WindowDragging {
  public:
    void press(const QMouseEvent& event);
    void move(QMainWindow& window, const QMouseEvent& event);
    void release() { m_dragging = false; }

  private:
    bool m_dragging = false;
    QPoint m_dragPoint;
};
