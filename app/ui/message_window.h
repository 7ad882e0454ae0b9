// A small stand-alone window with one message and a Close button, shown when the dongle behind
// the program's folder is not a model the program serves. It stays until the user closes it or
// the dongle is removed, which ends the program.
#pragma once

#include <QMainWindow>
#include <QTranslator>

#include "ui/window_look.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

class MessageWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 200;

    explicit MessageWindow(QWidget* parent = nullptr);

    // Shows the text `textId` of the text table, centred on the desktop, and creates the run
    // flag appRunning~.
    void showMessage(unsigned textId);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private slots:
    void slot_CloseButton();
    void slot_KestroPlugOut();

  private:
    QTranslator m_translator;
    WindowDragging m_dragging;
    QVBoxLayout* m_centralLayout;
    QWidget* m_messageContainer = nullptr;
    QLabel* m_iconLabel;
    QLabel* m_textLabel;
    QPushButton* m_closeButton;
};
