#include "ui/main_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

#include "core/kestro_handler.h"
#include "core/kestro_lib_api.h"
#include "core/system_util.h"
#include "core/wifi_kestro_handler.h"

MainWindow::MainWindow(QWidget* parent, char** argv, int argc) : QMainWindow(parent) {
    for (int i = 0; i < argc; ++i) {
        m_keptArguments << QString::fromLocal8Bit(argv[i]);
    }
    qDebug("MainWindow::MainWindow()");
    CKestroLibApi* const libApi = CKestroLibApi::getInstance();
    libApi->intallTranslator(libApi->getSystemLanguageID(), m_translator);
    QCoreApplication::installTranslator(&m_translator);
    setCentralWidget(new QWidget(this));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    CWifiKestroHandler::getInstance()->getKestroZiveSettings();
    CKestroHandler::getInstance();
    CSystemUtil::getInstance()->createZraRunFlag();
    libApi->setPowerState(true);
}
