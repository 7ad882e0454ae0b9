// The reference of the start-up benchmark: a bare Qt 6 widgets application that shows one window
// of the size of tarpex's first page (500 x 200) and quits once the window has been painted. It
// runs on the same platform plugin as tarpex in the benchmark.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPageWidth = 500;
constexpr int kPageHeight = 200;

class FirstPaintQuits : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstPaintQuits window;
    window.setFixedSize(kPageWidth, kPageHeight);
    window.show();
    return QApplication::exec();
}
