// The page that asks for the settings-lock password of one device before its lock is changed.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class CKestroPasswordProtectionWidget : public QWidget {
    Q_OBJECT

  public:
    CKestroPasswordProtectionWidget(int language, const QString& fontFamily, QWidget* parent);

    // Asks for the password of device `deviceIndex`, which must equal `storedPassword`.
    void setDevice(uint deviceIndex, const QString& storedPassword);

  signals:
    void sigExitPasswordProtection(uint deviceIndex);
    void sigConfirmPasswordCorrect(uint deviceIndex);

  public slots:
    void slot_CancelButton();
    void slot_OkButton();

  private:
    int m_language;
    QString m_fontFamily;
    uint m_deviceIndex = 0;
    QString m_storedPassword;  // never logged
    QLabel* m_pTitleLabel;
    QLineEdit* m_pPasswordLineEdit;
    QLabel* m_pErrorLabel;
    QPushButton* m_pCancelButton;
    QPushButton* m_pConfirmButton;
};
