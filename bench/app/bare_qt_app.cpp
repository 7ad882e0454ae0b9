// The reference of the start-up benchmark: a bare Qt 6 widgets application that starts, runs
// its event loop once and quits.
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
