// The page that asks for the settings-lock passwords of several locked devices at once: one
// field per distinct password among them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class CKestroMultiPasswordProtectionWidget : public QWidget {
    Q_OBJECT

  public:
    CKestroMultiPasswordProtectionWidget(int language, const QString& fontFamily, QWidget* parent);

    // Shows `count` fields under `title`; the widget becomes count x 50 + 150 pixels high.
    void setPasswordFieldList(const QString& title, int count, bool bIsFirst);

  signals:
    void sigExitMultiPasswordProtection(bool bIsFirst);
    void sigConfirmMultiPassword(QString qsTitle, QStringList qsPasswordList, bool bIsFirst);

  public slots:
    void slot_CancelButton();
    void slot_OkButton();

  private:
    int m_language;
    QString m_fontFamily;
    QString m_qsTitle;
    bool m_bIsFirst = true;
    QLabel* m_pTitleLabel;
    QList<QLineEdit*> m_passwordLineEdits;
    QPushButton* m_pCancelButton;
    QPushButton* m_pConfirmButton;
};
