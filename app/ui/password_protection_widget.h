// The settings-lock password page: with the dongle's settings lock on, the user enters the lock
// password before the pairing pages may change the dongle's Wi-Fi settings. The entry is
// compared with the settings store's password; neither is ever logged.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class CKestroPasswordProtectionWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CKestroPasswordProtectionWidget(QWidget* parent);

    // An empty entry with the focus, no error.
    void showDefaultUI();

  signals:
    void sigExitPasswordProtection();
    void sigConfirmPasswordCorrect();

  public slots:
    void slot_CancelButton();
    void slot_OkButton();

  private:
    QLabel* m_titleLabel;
    QLineEdit* m_passwordEdit;
    QLabel* m_errorLabel;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
};
