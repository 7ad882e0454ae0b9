// The page on which the user completes the settings for a network chosen in the scan list: the
// Wi-Fi password (and a user name for the 802.1X modes) and the receiver's IP address. Apply
// validates the input and reports the complete settings record. The page's height depends on
// the security mode; it computes it and the main window paints the background to match.
#pragma once

#include <QString>
#include <QWidget>

#include "core/wifi_access_point_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CKestroWriteConnectInfoWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CKestroWriteConnectInfoWidget(QWidget* parent);

    void setKestroZiveDefaultIpAddress(const QString& ip) { m_defaultIp = ip; }
    // Lays the page out for the network and returns its height.
    int showWriteInfo(const QString& ssid, unsigned int securityMode);

  signals:
    void sigClose();
    void sigRequstSsidListSearch();
    void sigSaveKestroZiveSetting(WifiKestro_WifApInfo info);

  public slots:
    void slot_CloseButton();
    void slot_RescanButton();
    void slot_SaveButton();
    void slot_ShowPasswordCheckBoxStateChanged(int state);

  private:
    QString m_fontFamily;
    QString m_ssid;
    unsigned int m_securityMode = 0;
    QString m_defaultIp;
    QPushButton* m_closeButton;
    QLabel* m_messageLabel;
    QLineEdit* m_userNameEdit;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_showPasswordBox;
    QLabel* m_showPasswordLabel;
    QLabel* m_ipMessageLabel;
    QLineEdit* m_ipEdit;
    QLabel* m_errorLabel;
    QPushButton* m_rescanButton;
    QPushButton* m_applyButton;
};
