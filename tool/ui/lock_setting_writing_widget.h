// The page shown while the settings lock is written to the devices: a title, a text and a
// running animation.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QMovie;

class CLockSettingWritingWidget : public QWidget {
    Q_OBJECT

  public:
    CLockSettingWritingWidget(int language, const QString& fontFamily, QWidget* parent);

    void start(const QString& title, const QString& text);
    void stop();

  private:
    int m_language;
    QString m_fontFamily;
    QLabel* m_pTitleLabel;
    QLabel* m_pTextLabel;
    QMovie* m_pProgressMovie;
    QLabel* m_pProgressBarLabel;
};
