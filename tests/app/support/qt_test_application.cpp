#include "qt_test_application.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace kestro::test {

namespace {

constexpr int kLookIntervalMs = 10;

template <typename Application>
void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt keeps references to the argument count and vector for the application's lifetime.
    static int argc = 1;
    static char programName[] = "tarpex-test";
    static char* argv[] = {programName, nullptr};
    // Never destroyed: a test program's static objects may still use Qt while it ends.
    static Application* const application = new Application(argc, argv);
    (void)application;
}

}  // namespace

void ensureQtApplication() {
    ensureApplication<QGuiApplication>();
}

void ensureQtWidgetApplication() {
    ensureApplication<QApplication>();
}

bool waitWithEvents(const std::function<bool()>& condition, int timeoutMs) {
    if (condition()) {
        return true;
    }
    // The event loop sleeps until an event comes; a timer looks at state that changes on other
    // threads without one.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    look.start(kLookIntervalMs);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

}  // namespace kestro::test
