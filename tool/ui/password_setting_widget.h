// The page that turns the settings lock of one device, or of the selected devices (index 255),
// on with a new password or off.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CKestroPasswordSettingWidget : public QWidget {
    Q_OBJECT

  public:
    CKestroPasswordSettingWidget(int language, const QString& fontFamily, QWidget* parent);

    // Fills the page for `qsDeviceName` and lays it out afresh with the lock on or off.
    void setDevice(const QString& qsDeviceName, uint deviceIndex, bool bIsSelectLock,
                   bool bIsFirst);
    // Lays the page out for the current choice; `reset` clears both fields and the error.
    void relayout(bool reset);

  signals:
    void sigUpdatePasswordSettingUI(bool bIsSelectLock, bool bIsShowErrorMsg);
    void sigPasswordSettingCancelButtonClicked(uint deviceIndex, bool bIsFirst);
    void sigPasswordSettingApplyButtonClicked(uint deviceIndex, QString qsDeviceName,
                                              QString qsPassword);

  public slots:
    void slot_UnlockCheckBoxStateChanged(int state);
    void slot_LockCheckBoxStateChanged(int state);
    void slot_CancelButtonClicked();
    void slot_ApplyButtonClicked();

  private:
    void showError(unsigned textId);

    int m_language;
    QString m_fontFamily;
    uint m_deviceIndex = 0;
    bool m_bIsSelectLock = false;
    bool m_bIsFirst = true;
    QString m_qsDeviceName;
    bool m_bIsShowErrorMsg = false;
    QLabel* m_pTitleLabel;
    QCheckBox* m_pUnlockCheckBox;
    QCheckBox* m_pLockCheckBox;
    QLabel* m_pUnlockLabel;
    QLabel* m_pLockLabel;
    QLineEdit* m_pNewPasswordLineEdit;
    QLineEdit* m_pConfirmPasswordLineEdit;
    QLabel* m_pErrorLabel;
    QPushButton* m_pCancelButton;
    QPushButton* m_pConfirmButton;
};
