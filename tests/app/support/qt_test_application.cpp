#include "qt_test_application.h"

#include <QGuiApplication>

namespace kestro::test {

void ensureQtApplication() {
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
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace kestro::test
