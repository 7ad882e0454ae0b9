/*
 * Finds widgets by what a user can see, skipping hidden ones, so that a page not shown now cannot
 * satisfy a test.
 */
#include "window_pages.h"

#include <QCoreApplication>
#include <QImage>
#include <filesystem>

#include "language_string.h"

namespace kestro::test {

bool showsText(const QWidget& root, const QString& text) {
    return visibleWithText<QLabel>(root, text) != nullptr ||
           visibleWithText<QPushButton>(root, text) != nullptr;
}

bool clickButton(const QWidget& root, const QString& text) {
    QPushButton* const button = visibleWithText<QPushButton>(root, text);
    if (button == nullptr) {
        return false;
    }
    // The slots connected directly run before click() returns. A disabled button ignores the
    // click, yet the result is still true, which only says that the button was found.
    button->click();
    return true;
}

QLineEdit* visibleField(const QWidget& root, const QString& placeholder) {
    for (QLineEdit* field : root.findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->placeholderText() == placeholder) {
            return field;
        }
    }
    return nullptr;
}

void saveToolScreenshot(QWidget& window, const std::string& name) {
    // Handles pending events first, so that outstanding layout and text changes are in the
    // picture.
    QCoreApplication::processEvents();
    const std::filesystem::path folder =
        std::filesystem::path(MENDOR_SCREENSHOT_FOLDER) / "windows";
    std::filesystem::create_directories(folder);
    window.grab().toImage().save(
        QString::fromStdString((folder / ("mendor-" + name + ".png")).string()));
}

QString toolText(unsigned id) {
    return CLanguageString::getMultiStr(id);
}

}  // namespace kestro::test
