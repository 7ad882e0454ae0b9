// Reading and driving the update tool's window the way a user sees it: visible texts, buttons
// by their text, the dialogs shown, screenshots.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace kestro::test {

// The visible descendant of `root` of type T whose text is `text`; null for none.
template <typename T>
T* visibleWithText(const QWidget& root, const QString& text) {
    for (T* widget : root.findChildren<T*>()) {
        if (widget->isVisible() && widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}

// Whether a visible label or button of `root` shows `text`.
bool showsText(const QWidget& root, const QString& text);

// Clicks the visible button of `root` with that text; false when there is none.
bool clickButton(const QWidget& root, const QString& text);

// The visible line edit of `root` whose placeholder is `placeholder`; null for none.
QLineEdit* visibleField(const QWidget& root, const QString& placeholder);

// The visible child of type T of `root` (null when hidden or not made yet).
template <typename T>
T* visibleChild(const QWidget& root) {
    for (T* child : root.findChildren<T*>()) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Writes the window as drawn now to <build>/screenshots/windows/mendor-<name>.png.
void saveToolScreenshot(QWidget& window, const std::string& name);

// Text `id` of the tool's text table.
QString toolText(unsigned id);

}  // namespace kestro::test
