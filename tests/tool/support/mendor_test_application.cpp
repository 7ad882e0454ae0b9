#include "mendor_test_application.h"

#include <QApplication>
#include <QTranslator>

namespace kestro::test {

void ensureWidgetApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt keeps references to the argument count and vector for the application's lifetime.
    static int argc = 1;
    static char programName[] = "mendor-test";
    static char* argv[] = {programName, nullptr};
    // Never destroyed: a test program's static objects may still use Qt while it ends.
    static QApplication* const application = new QApplication(argc, argv);
    (void)application;
}

void installEnglishTexts() {
    ensureWidgetApplication();
    static QTranslator* const translator = [] {
        auto* english = new QTranslator;
        if (english->load(QStringLiteral(":/lang_01_enUS.qm"))) {
            QCoreApplication::installTranslator(english);
        }
        return english;
    }();
    (void)translator;
}

}  // namespace kestro::test
