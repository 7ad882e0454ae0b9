// A message page: a title, a warning icon, a text and an OK button.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class CMessageWidget : public QWidget {
    Q_OBJECT

  public:
    CMessageWidget(int language, const QString& fontFamily, QWidget* parent);

    void setMessage(const QString& title, const QString& text);

  signals:
    void sigMessageWidgetOkButtonClicked();

  public slots:
    void slot_OkButtonClicked();

  private:
    int m_language;
    QString m_fontFamily;
    QLabel* m_pTitleLabel;
    QLabel* m_pWarningIconLabel;
    QLabel* m_pTextLabel;
    QPushButton* m_pOkButton;
};
