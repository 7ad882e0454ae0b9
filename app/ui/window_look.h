// The look that the main program's windows share: the common style sheet and the per-widget
// styles of their pages, the rounded gradient background, the widgets that recur on several
// pages, and dragging a frameless window by the mouse.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

class QLabel;
class QLineEdit;
class QMainWindow;
class QMouseEvent;
class QPushButton;
class QWidget;

// Page width, and the window flags of every window: frameless with minimise and maximise hints.
inline constexpr int kPageWidth = 500;
inline constexpr auto kFramelessWindowFlags =
    Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// Ordinary buttons: a little margin around the button's face.
inline constexpr char kButtonMarginStyle[] =
    "margin-left: 5px; margin-right: 5px;margin-top: 1px; margin-bottom: 1px;";
// Icon buttons: no face of their own.
inline constexpr char kTransparentButtonStyle[] = "QPushButton{background-color:transparent;}";
// The software-information bubble.
inline constexpr char kBubbleStyle[] =
    "font: 13px;color: #FFFFFF;background-color:#2DA03B;border-radius: 5px;";
inline constexpr char kPageTitleStyle[] = "font: bold 19px;color: #FFFFFF;";
inline constexpr char kErrorTextStyle[] = "font: 13px;color: #FF0000;";
inline constexpr char kFieldLabelStyle[] = "font: bold 13px;color: #C0C0C0;";
inline constexpr char kLineEditStyle[] =
    "font: 13px;color: #FFFFFF;background-color: #A0A0A0;border-radius: 0px;";

// The style sheet of buttons, labels and progress bars, for the font family `fontFamily`.
QString commonStyleSheet(const QString& fontFamily);
// The style sheet of the pages that hold line edits: the common one with rounded edits.
QString editPageStyleSheet(const QString& fontFamily);

// A width x height background: a vertical gradient from #404242 to #141417 in a rectangle with
// corners of radius `radius`, transparent outside them.
QPixmap roundedBackground(int width, int height, int radius = 5);

// Sizes `window` to width x height and gives its central widget the rounded background.
void paintWindowBackground(QMainWindow& window, int width, int height);

// Places `window` in the centre of the desktop's available area.
void centreOnDesktop(QMainWindow& window);

// The text `id` of the text table.
QString uiText(unsigned id);

// The close icon at the top right of a page (x 450, y 10), hidden.
QPushButton* makeCloseIconButton(QWidget* parent);
// The information icon as a button of the icon's size, shown.
QPushButton* makeInfoIconButton(QWidget* parent);
// A page title (text id `textId`, or empty): bold 19-pixel white, centred in 460 pixels at
// (20, 20), hidden.
QLabel* makePageTitle(const QString& text, QWidget* parent);
// A text button with a pointing-hand cursor and at least 100 pixels wide, hidden.
QPushButton* makePageButton(const QString& text, QWidget* parent);
// A line edit of the pages' edit style taking at most `maxLength` characters, hidden.
QLineEdit* makePageLineEdit(int maxLength, QWidget* parent);
// Gives both buttons their natural sizes and centres them as a pair 30 pixels apart, the bottom
// edge of each at y `bottomEdge`.
void placeButtonPairOnBottom(QPushButton& first, QPushButton& second, int bottomEdge);

// Gives a word-wrapping label of fixed width the height its text needs.
void fitHeightToWidth(QLabel& label);

// Ends the program (every copy of it) when its dongle is removed.
void endProgramOnDongleRemoval();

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
