// The look of the update tool's windows and dialogs: their style sheets, the rounded gradient
// background every page paints, and the button and field shapes the dialogs share.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

inline constexpr int kToolWindowWidth = 500;
// Every page's layout arithmetic counts a device row as this many pixels.
inline constexpr int kDeviceRowHeight = 55;
// A list taller than this many rows scrolls in an area of kDeviceRowsScrollHeight pixels.
inline constexpr int kVisibleDeviceRows = 7;
inline constexpr int kDeviceRowsScrollHeight = 385;

// The window height of a page that lists `count` devices under a result header (the installing
// page and the lock result page): 200 for none, 220 plus the rows up to seven, 605 beyond.
inline int deviceRunPageHeight(int count) {
    if (count == 0) {
        return 200;
    }
    return count > kVisibleDeviceRows ? 605 : count * kDeviceRowHeight + 220;
}

inline constexpr char kBodyStyle[] = "font: 14px;color: #FFFFFF;";
inline constexpr char kButtonMarginStyle[] =
    "margin-left: 5px; margin-right: 5px;margin-top: 1px; margin-bottom: 1px;";
inline constexpr char kSmallButtonStyle[] =
    "QPushButton{background-color:transparent;}"
    "QPushButton:hover{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#2498D5, stop: 1 #254659);}"
    "QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
    "#7DBDFF,stop: 0.4999 #1F7AB3, stop: 0.5 #146699, stop: 1 #17365E);}";
inline constexpr char kIconButtonStyle[] =
    "QPushButton{background-color:transparent;border-radius: 0px;font: bold 14px;color: "
    "#DDDDDD;padding-top: 0px;padding-bottom: 0px;padding-right: 0px;padding-left: 0px;}";
inline constexpr char kDialogErrorStyle[] = "font: 13px;color: #FF0000;";
inline constexpr char kDialogTextStyle[] = "font: 13px;color: #FFFFFF;";
inline constexpr char kPasswordFieldStyle[] =
    "font: 13px;color: #FFFFFF;background-color: #A0A0A0;border-radius: 0px;";
// The longest password a field takes.
inline constexpr int kPasswordFieldMaxLength = 256;

// The main window's style sheet for the font family `fontFamily`.
QString toolMainStyleSheet(const QString& fontFamily);
// The about window's: the main one without the rule for disabled buttons.
QString toolAboutStyleSheet(const QString& fontFamily);
// The dialogs': the about window's with rounded line edits.
QString toolDialogStyleSheet(const QString& fontFamily);
// Titles: 17 pixels for Russian (language 85), whose titles run longer, 19 for the others.
QString toolTitleStyle(int language);

// A width x height pixmap, transparent outside a rectangle with corners of radius 5 that holds
// a vertical gradient from `top` to `bottom`.
QPixmap toolRoundedBackground(int width, int height, const QColor& top, const QColor& bottom);
// Gives `widget` the pixmap as its automatically filled background.
void setWidgetBackground(QWidget& widget, const QPixmap& background);

// Gives a dialog the dialogs' style sheet and no contents margins.
void prepareDialog(QWidget& dialog, const QString& fontFamily);
// A dialog title in the title style of `language`, centred, hidden.
QLabel* makeDialogTitle(int language, QWidget* parent);
// A dialog button: pointing-hand cursor, at least 100 pixels wide, sized to its hint.
QPushButton* makeDialogButton(const QString& text, QWidget* parent);
// Places a Cancel/Confirm pair centred as one block in the dialog width, 30 pixels apart, with
// their bottom edges at y = `bottom`.
void placeDialogButtons(QPushButton& cancel, QPushButton& confirm, int bottom);
// A password field of the dialogs, `width` pixels wide and 30 high, taking at most 256
// characters, hidden.
QLineEdit* makePasswordField(int width, QWidget* parent);
// Sizes `title` to its text and centres it horizontally in the dialog width at y = `top`.
void centreTitle(QLabel& title, int top);
