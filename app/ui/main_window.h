// The main program's window while it installs the streaming application or pairs a Wi-Fi dongle.
// main creates it with the command-line arguments after the program name, shows it and runs the
// event loop until it closes.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTranslator>

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Takes the language and translation, creates the Wi-Fi and button handlers (so library
    // callbacks reach the program), creates the run flag appRunning~ and keeps the display
    // awake.
    MainWindow(QWidget* parent, char** argv, int argc);

  private:
    QStringList m_keptArguments;
    QTranslator m_translator;
};
