// The page shown while the Wi-Fi handler waits for the dongle's link state: an animation and
// "Searching and connecting...". Its close button appears once the dongle has been reached.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;
class QPushButton;

class CKestroWifiConnectingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CKestroWifiConnectingWidget(QWidget* parent);

    // Starts the animation and shows the page (with the close button after first contact).
    void show();
    // Stops the animation and hides the page.
    void hide();
    void setConnectToKestroDevice(bool reached) { m_firstContact = reached; }
    void showCloseButton();

  signals:
    void sigCloseWifiConnectingUI();

  public slots:
    void slot_CloseButton();

  private:
    bool m_firstContact = false;
    QMovie* m_movie;
    QLabel* m_movieLabel;
    QLabel* m_textLabel;
    QPushButton* m_closeButton;
};
