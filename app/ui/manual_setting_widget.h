// The page on which the user types the dongle's Wi-Fi settings by hand when the wanted network
// is not in the scan list: SSID, security mode, user name (802.1X), password and the receiver's
// IP address. Save validates the input, with a length limit on the SSID, and reports the
// settings record. A change of the security mode changes the fields and the page's height
// (270, 330 or 370), for which the main window paints the background.
#pragma once

#include <QString>
#include <QWidget>

#include "core/wifi_access_point_records.h"

class CImagePushButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CKestroManualSettingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CKestroManualSettingWidget(QWidget* parent);

    void setKestroZiveWifiApDefaultInfo(const QString& ssid, const QString& ip);
    // Lays the page out; with `reset` it first restores the defaults and security mode None.
    void updateManualSettingUI(bool reset);

    // The page's height for a security mode.
    static int pageHeightFor(unsigned int securityMode);

  signals:
    void sigRequstSsidListSearch();
    void sigManualSettingChangeSecurityMode(unsigned int securityMode);
    void sigExitManualSettingUI();
    void sigSaveKestroZiveSetting(WifiKestro_WifApInfo info);

  public slots:
    void slot_SeachSsidListButton();
    void slot_SecurityComboBoxCurrentIndexChanged(int index);
    void slot_ShowPasswordCheckBoxStateChanged(int state);
    void slot_ExitButton();
    void slot_SaveButton();

  private:
    QLabel* _makeFieldLabel(unsigned textId, int y);
    void _showError(unsigned textId);

    bool m_isSupport8021x;
    QString m_fontFamily;
    QString m_defaultSsid;
    QString m_defaultIp;
    QLabel* m_titleLabel;
    QLabel* m_ssidLabel;
    QLineEdit* m_ssidEdit;
    CImagePushButton* m_searchButton;
    QLabel* m_securityLabel;
    QComboBox* m_securityComboBox;
    QLabel* m_userNameLabel;
    QLineEdit* m_userNameEdit;
    QLabel* m_passwordLabel;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_showPasswordBox;
    QLabel* m_showPasswordLabel;
    QLabel* m_ipLabel;
    QLineEdit* m_ipEdit;
    QLabel* m_errorLabel;
    QPushButton* m_exitButton;
    QPushButton* m_saveButton;
};
