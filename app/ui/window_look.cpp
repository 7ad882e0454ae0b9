/*
 * Builds the shared appearance of the windows and pages: style sheets, the painted background, and
 * factories for recurring widgets. The factories return children owned by the given parent, at
 * fixed places laid out for a page 500 pixels wide; except for the information icon, they start
 * hidden and the page shows them when needed. The remaining functions size and place windows and
 * widgets, end the program, and move a frameless window with the mouse.
 */
#include "ui/window_look.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "core/language_string.h"
#include "core/system_util.h"

QString commonStyleSheet(const QString& fontFamily) {
    return QStringLiteral(
               "QPushButton,QLabel{font-family: %1;}"
               "QPushButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
               "#0175B2, stop: 1 #022336);border-radius: 3px;font: bold 14px;color: "
               "#DDDDDD;padding-top: 10px;padding-bottom: 10px;padding-right: 20px;padding-left: "
               "20px; }"
               "QPushButton:hover{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
               "1,stop: 0 #2498D5, stop: 1 #254659);border-radius: 3px;font: bold 14px;color: "
               "#FFFFFF;padding-top: 10px;padding-bottom: 10px;padding-right: 20px;padding-left: "
               "20px;}"
               "QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
               "1,stop: 0 #7DBDFF,stop: 0.4999 #1F7AB3, stop: 0.5 #146699, stop: 1 "
               "#17365E);border-radius: 3px;font: bold 14px;color: #FFFFFF;padding-top: "
               "10px;padding-bottom: 10px;padding-right: 20px;padding-left: 20px;}"
               "QProgressBar{border-radius: 5px;}"
               "QProgressBar::chunk:horizontal{border-radius: 5px;background-color: "
               "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #8DBADC,stop: 0.4999 #86B5D9, "
               "stop: 0.5 #73AAD3, stop: 1 #5C9CCC);}")
        .arg(fontFamily);
}

QString editPageStyleSheet(const QString& fontFamily) {
    // The common rules come first and already have their font filled in; the appended rule has no
    // placeholder of its own.
    return commonStyleSheet(fontFamily) + QLatin1String("QLineEdit {border-radius: 9px;}");
}

QPixmap roundedBackground(int width, int height, int radius) {
    QPixmap pixmap(width, height);
    // A new pixmap's contents are undefined, so it is cleared first. The transparent corners are
    // also what the connecting page relies on when it takes mask() of this picture to clip its
    // animation.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this, the default pen would draw an outline around the rectangle.
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(QStringLiteral("#404242")));
    gradient.setColorAt(1, QColor(QStringLiteral("#141417")));
    painter.setBrush(gradient);
    painter.drawRoundedRect(0, 0, width, height, radius, radius);
    return pixmap;
}

// The window must already have its central widget, since the background goes into that widget's
// palette. The pixmap has the window's size; as a brush it would repeat over a larger area.
void paintWindowBackground(QMainWindow& window, int width, int height) {
    window.setFixedSize(width, height);
    QWidget* const central = window.centralWidget();
    // A child widget does not paint its palette's Window brush by itself; this makes Qt fill it
    // before the widget's own painting.
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setBrush(QPalette::Window, roundedBackground(width, height));
    central->setPalette(palette);
}

// Uses the window's current size, so it must be sized before this call. For example, a 500 x 200
// window in an available area of 1920 x 1040 at (0, 0) goes to (710, 420). With no screen the
// window stays where it is.
void centreOnDesktop(QMainWindow& window) {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
}

QString uiText(unsigned id) {
    return CLanguageString::getInstance()->getMultiStr(id);
}

QPushButton* makeInfoIconButton(QWidget* parent) {
    const QPixmap icon(QStringLiteral(":/images/icon-info.png"));
    auto* const button = new QPushButton(parent);
    button->setIcon(icon);
    button->setIconSize(icon.size());
    button->setFixedSize(icon.size());
    button->setContentsMargins(0, 0, 0, 0);
    button->setStyleSheet(QLatin1String(kTransparentButtonStyle));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* makePageTitle(const QString& text, QWidget* parent) {
    auto* const title = new QLabel(text, parent);
    title->setStyleSheet(QLatin1String(kPageTitleStyle));
    title->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(0, 0, 0, 0);
    // 460 pixels from x 20 put the label's centre at x 250, the middle of a 500-pixel page.
    title->setFixedWidth(460);
    title->move(20, 20);
    title->hide();
    return title;
}

QPushButton* makeCloseIconButton(QWidget* parent) {
    auto* const button = new QPushButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/images/icon-remove.png")));
    button->setStyleSheet(QLatin1String(kTransparentButtonStyle));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(30, 15);
    button->setContentsMargins(0, 0, 3, 0);
    button->move(450, 10);
    button->hide();
    return button;
}

// Sets no position and no final size; placeButtonPairOnBottom() does both for a pair of buttons.
QPushButton* makePageButton(const QString& text, QWidget* parent) {
    auto* const button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(100);
    button->hide();
    return button;
}

QLineEdit* makePageLineEdit(int maxLength, QWidget* parent) {
    auto* const edit = new QLineEdit(parent);
    edit->setStyleSheet(QLatin1String(kLineEditStyle));
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setTextMargins(5, 0, 5, 0);
    // The limit also cuts text set by the program or pasted, not just typed characters.
    edit->setMaxLength(maxLength);
    edit->hide();
    return edit;
}

void placeButtonPairOnBottom(QPushButton& first, QPushButton& second, int bottomEdge) {
    first.adjustSize();
    second.adjustSize();
    // The 470 is the page width of 500 less the gap of 30. Widths of 100 and 120 give x 125 and
    // put the second button at 255; it ends at 375, leaving 125 on both sides.
    const int x = (470 - first.width() - second.width()) / 2;
    // `bottomEdge` is the last pixel row the button covers, hence the + 1: a height of 37 with
    // bottomEdge 300 gives y 264, covering rows 264 to 300.
    first.move(x, bottomEdge + 1 - first.height());
    second.move(x + first.width() + 30, bottomEdge + 1 - second.height());
}

// Call it after the label's text and width are set, and again whenever either changes, because the
// height is fixed until then.
void fitHeightToWidth(QLabel& label) {
    label.setFixedHeight(label.heightForWidth(label.width()));
}

// Takes the name from the running executable, without its path, so a renamed program still ends
// itself.
void endProgramOnDongleRemoval() {
    CSystemUtil::getInstance()->killAppProcess(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void WindowDragging::press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        // Global coordinates are used because positions relative to the window would shift as the
        // window moves under the mouse.
        m_dragPoint = event.globalPosition().toPoint();
        m_dragging = true;
    }
}

// Moves the window by the distance since the last event. With the window at (10, 20), a press at
// (100, 100) and a move to (107, 103) bring it to (17, 23). Dragging continues until release() is
// called, so the window must forward the mouse release too.
void WindowDragging::move(QMainWindow& window, const QMouseEvent& event) {
    if (!m_dragging) {
        return;
    }
    const QPoint position = event.globalPosition().toPoint();
    window.move(window.pos() + position - m_dragPoint);
    // The next step counts from here; otherwise distances already applied would be added again.
    m_dragPoint = position;
}
