#include "ui/window_look.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>

QString commonStyleSheet(const QString& fontFamily) {
    return QStringLiteral(
               "QPushButton,QLabel{font-family: %1;}"
               "QPushButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
               "#0175B2, stop: 1 #022336);border-radius: 3px;font: bold 14px;color: "
               "#DDDDDD;padding-top: 10px;padding-bottom: 10px;padding-right: 20px;padding-left: "
               "20px; }"
               "QPushButton:hover{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
               "1,stop: 0 #2498D5, stop: 1 #254659);border-radius: 3px;font: bold 14px;color: "
               "#FFFFFF;padding-top: 10px;padding-bottom: 10px;padding-right: 20px;padding-left: "
               "20px;}"
               "QPushButton:pressed{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
               "1,stop: 0 #7DBDFF,stop: 0.4999 #1F7AB3, stop: 0.5 #146699, stop: 1 "
               "#17365E);border-radius: 3px;font: bold 14px;color: #FFFFFF;padding-top: "
               "10px;padding-bottom: 10px;padding-right: 20px;padding-left: 20px;}"
               "QProgressBar{border-radius: 5px;}"
               "QProgressBar::chunk:horizontal{border-radius: 5px;background-color: "
               "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #8DBADC,stop: 0.4999 #86B5D9, "
               "stop: 0.5 #73AAD3, stop: 1 #5C9CCC);}")
        .arg(fontFamily);
}

QPixmap roundedBackground(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(QStringLiteral("#404242")));
    gradient.setColorAt(1, QColor(QStringLiteral("#141417")));
    painter.setBrush(gradient);
    painter.drawRoundedRect(0, 0, width, height, 5, 5);
    return pixmap;
}

void paintWindowBackground(QMainWindow& window, int width, int height) {
    window.setFixedSize(width, height);
    QWidget* const central = window.centralWidget();
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setBrush(QPalette::Window, roundedBackground(width, height));
    central->setPalette(palette);
}

void centreOnDesktop(QMainWindow& window) {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
}

void WindowDragging::press(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        m_dragPoint = event.globalPosition().toPoint();
        m_dragging = true;
    }
}

void WindowDragging::move(QMainWindow& window, const QMouseEvent& event) {
    if (!m_dragging) {
        return;
    }
    const QPoint position = event.globalPosition().toPoint();
    window.move(window.pos() + position - m_dragPoint);
    m_dragPoint = position;
}
