// The main window on a simulated machine with a KestroZive dongle whose volume holds the program,
// running from its folder there. The service library is not present (the test program lives in
// a folder without it), so the Wi-Fi and button handlers stay silent unless a test makes them
// speak through their signals; the updater is the program's own, made by the window, and talks
// to the update service named by the environment (nothing listens there unless a test offers a
// service). Each test runs in a process of its own: the window's singletons start once.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "kestro_test/temporary_machine.h"
#include "qt_test_application.h"
#include "ui/main_window.h"
#include "updater_signal_relay.h"

namespace kestro::test {

#ifdef TARPEX_WINDOWS_FLAVOUR
inline constexpr bool kWindowsFlavour = true;
#else
inline constexpr bool kWindowsFlavour = false;
#endif

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The user's interface language of the machine (Windows language id).
    virtual uint16_t machineUiLanguage() const { return 0x0409; }

    // The update service the updater will ask; by default an address where nothing listens.
    void setUpdateService(const std::string& base, const std::string& caFile = {});
    // Creates and shows the window; unless told not to wait, the update check it queued has
    // answered when this succeeds, and an answer without a package has turned the window to the
    // connecting page (the window takes an answer with a package in its event loop).
    [[nodiscard]] testing::AssertionResult openWindow(bool waitForCheck = true);
    // Called once the window exists, before anything it queued has been handled.
    virtual void windowCreated() {}

    // Texts of the visible labels and buttons of the window, in widget order.
    QStringList visibleTexts() const;
    // The visible child of type T whose text is `text` (null for none).
    template <typename T>
    T* visibleWithText(const QString& text) const {
        for (T* widget : window_->findChildren<T*>()) {
            if (widget->isVisible() && widget->text() == text) {
                return widget;
            }
        }
        return nullptr;
    }
    QPushButton* button(const QString& text) const { return visibleWithText<QPushButton>(text); }
    // Clicks the visible button with that text; false when there is none.
    bool click(const QString& text) const;
    // The visible page of type T (null when it is hidden or not made yet).
    template <typename T>
    T* visiblePage() const {
        T* const page = window_->findChild<T*>();
        return page != nullptr && page->isVisible() ? page : nullptr;
    }

    // Writes a screenshot of the window as <build>/screenshots/<flavour>/<name>.png.
    void saveScreenshot(const std::string& name) const;
    // The window as drawn now, with its transparency.
    QImage windowImage() const;

    // Whether the program keeps the display awake.
    static bool displayKeptAwake();

    std::filesystem::path dataFolder() const;
    std::filesystem::path runFlag() const;

    TemporaryMachine machine_;
    std::filesystem::path volume_;
    std::filesystem::path programFolder_;
    std::unique_ptr<MainWindow> window_;
    // The updater's results as the test's thread receives them (see UpdaterSignalRelay).
    std::unique_ptr<UpdaterSignalRelay> updaterResults_;
    std::unique_ptr<QSignalSpy> checkSpy_;
    std::unique_ptr<QSignalSpy> downloadSpy_;
    std::unique_ptr<QSignalSpy> installSpy_;
};

// Runs the event loop until `condition` holds, as long as a busy machine may need for the
// window to reach a page; whether it did.
inline bool waitFor(const std::function<bool()>& condition) {
    return waitWithEvents(condition, 30000);
}
// Text `id` of the text table.
QString textOf(unsigned id);

}  // namespace kestro::test
