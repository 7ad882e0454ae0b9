/*
 * Builds the style sheets, the background and the ready-made widgets that give the tool's windows
 * one look. The style sheets are joined from shared rule strings, each larger sheet adding rules
 * to a smaller one. The make functions return hidden children of the given parent, which owns
 * them; showing and placing them is left to the caller. centreTitle() and placeDialogButtons()
 * work from the current text, so they have to be called again when a text changes.
 */
#include "tool_window_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int kBackgroundCornerRadius = 5;
constexpr int kDialogButtonMinimumWidth = 100;
constexpr int kDialogButtonGap = 30;
// Buttons are centred as a pair within this width, as the dialogs have always placed them.
constexpr int kDialogButtonSpan = 470;

// %1 takes the font family. This is the one rule string with a placeholder, so arg() is applied to
// it before the others are appended.
constexpr char kButtonRules[] =
    "QPushButton,QLabel{font-family: %1;}"
    "QPushButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#0175B2, stop: 1 #022336);border-radius: 3px;font: bold 14px;color: #DDDDDD;padding-top: "
    "10px;padding-bottom: 10px;padding-right: 20px;padding-left: 20px; }"
    "QPushButton:hover{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#2498D5, stop: 1 #254659);border-radius: 3px;font: bold 14px;color: #FFFFFF;padding-top: "
    "10px;padding-bottom: 10px;padding-right: 20px;padding-left: 20px;}"
    "QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#7DBDFF,stop: 0.4999 #1F7AB3, stop: 0.5 #146699, stop: 1 #17365E);border-radius: "
    "3px;font: bold 14px;color: #FFFFFF;padding-top: 10px;padding-bottom: 10px;padding-right: "
    "20px;padding-left: 20px;}";
constexpr char kDisabledButtonRule[] =
    "QPushButton:disabled{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#D0D0D0,stop: 0.4999 #A0A0A0, stop: 0.5 #A0A0A0, stop: 1 #505050);border-radius: "
    "3px;font: bold 14px;color: #FFFFFF;padding-top: 10px;padding-bottom: 10px;padding-right: "
    "20px;padding-left: 20px;}";
constexpr char kProgressBarRules[] =
    "QProgressBar{border-radius: 5px;}"
    "QProgressBar::chunk:horizontal{border-radius: 5px;background-color: qlineargradient(x1: 0, "
    "y1: 0, x2: 0, y2: 1,stop: 0 #8DBADC,stop: 0.4999 #86B5D9, stop: 0.5 #73AAD3, stop: 1 "
    "#5C9CCC);}";
constexpr char kRoundedLineEditRule[] = "QLineEdit {border-radius: 9px;}";

constexpr int kRussian = 85;

}  // namespace

QString toolMainStyleSheet(const QString& fontFamily) {
    // The disabled rule follows the hover and pressed rules: among equally specific rules, Qt lets
    // the last one win.
    return QString::fromLatin1(kButtonRules).arg(fontFamily) + QLatin1String(kDisabledButtonRule) +
           QLatin1String(kProgressBarRules);
}

QString toolAboutStyleSheet(const QString& fontFamily) {
    return QString::fromLatin1(kButtonRules).arg(fontFamily) + QLatin1String(kProgressBarRules);
}

QString toolDialogStyleSheet(const QString& fontFamily) {
    return toolAboutStyleSheet(fontFamily) + QLatin1String(kRoundedLineEditRule);
}

QString toolTitleStyle(int language) {
    return language == kRussian ? QStringLiteral("font: bold 17px;color: #FFFFFF;")
                                : QStringLiteral("font: bold 19px;color: #FFFFFF;");
}

QPixmap toolRoundedBackground(int width, int height, const QColor& top, const QColor& bottom) {
    QPixmap pixmap(width, height);
    // A new pixmap has undefined content; without this fill the corners outside the rounded
    // rectangle would show it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs over the full height: in a pixmap 200 high, y = 100 gets the even mix of both colours.
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // The default pen would draw an outline around the rectangle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(0, 0, width, height, kBackgroundCornerRadius, kBackgroundCornerRadius,
                            Qt::AbsoluteSize);
    return pixmap;
}

void setWidgetBackground(QWidget& widget, const QPixmap& background) {
    // Makes Qt paint the Window brush of the palette before the widget's own painting. A pixmap
    // brush is tiled, so a background smaller than the widget would repeat.
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setBrush(QPalette::Window, background);
    widget.setPalette(palette);
}

void prepareDialog(QWidget& dialog, const QString& fontFamily) {
    // A style sheet set on the dialog also applies to its children, including those created later.
    dialog.setStyleSheet(toolDialogStyleSheet(fontFamily));
    dialog.setContentsMargins(0, 0, 0, 0);
}

QLabel* makeDialogTitle(int language, QWidget* parent) {
    auto* const title = new QLabel(parent);
    title->setStyleSheet(toolTitleStyle(language));
    title->setAlignment(Qt::AlignCenter);
    title->hide();
    return title;
}

QPushButton* makeDialogButton(const QString& text, QWidget* parent) {
    auto* const button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // Short texts such as "OK" would otherwise give narrower buttons; longer ones grow past the
    // minimum in adjustSize().
    button->setMinimumWidth(kDialogButtonMinimumWidth);
    button->adjustSize();
    button->hide();
    return button;
}

void placeDialogButtons(QPushButton& cancel, QPushButton& confirm, int bottom) {
    cancel.adjustSize();
    confirm.adjustSize();
    // The span is the window width less the gap (500 - 30), which centres the pair with its gap.
    // Two buttons 100 wide give left = 135: Cancel covers 135 to 235 and Confirm 265 to 365,
    // around the middle at 250. A change of the gap or the window width needs a matching span.
    const int left = (kDialogButtonSpan - cancel.width() - confirm.width()) / 2;
    cancel.move(left, bottom - cancel.height());
    confirm.move(left + cancel.width() + kDialogButtonGap, bottom - confirm.height());
}

QLineEdit* makePasswordField(int width, QWidget* parent) {
    auto* const field = new QLineEdit(parent);
    // The widget's own sheet takes precedence over the one of the dialog, so these fields keep
    // square corners despite the rounded line edit rule.
    field->setStyleSheet(QLatin1String(kPasswordFieldStyle));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setEchoMode(QLineEdit::Password);
    field->setContentsMargins(0, 0, 0, 0);
    field->setTextMargins(5, 0, 5, 0);
    field->setFixedWidth(width);
    field->setFixedHeight(30);
    // Typing stops at this length, and a longer pasted text is cut to it.
    field->setMaxLength(kPasswordFieldMaxLength);
    field->hide();
    return field;
}

void centreTitle(QLabel& title, int top) {
    // The label must have its final width before it is centred: 200 pixels wide gives x = 150.
    title.adjustSize();
    title.move((kToolWindowWidth - title.width()) / 2, top);
}
