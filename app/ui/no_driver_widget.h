// The page for two dongle problems: a missing dongle driver, where it offers to install the
// driver with the setup program on the dongle's drive or to download it, and a failed dongle
// port, where it tells the user to unplug the dongle and wait. Installing and downloading are
// actions of the Windows build; on macOS the action button only closes the window.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class CKestroNoDriverWidget : public QWidget {
    Q_OBJECT

  public:
    enum type { NO_DRIVER = 0, CONNECT_FAILED = 1 };

    explicit CKestroNoDriverWidget(QWidget* parent);

    // Lays the page out for `kind` and shows its parts.
    void showSetting(type kind);

    // Where the driver setup program was found ("E:/driver/KestroZiveDriver_setup.exe"); empty
    // when it was not.
    QString driverSetupPath() const { return m_driverSetupPath; }

  signals:
    void sigExit();

  public slots:
    void slot_ExitButton();
    void slot_ActionButton();

  private:
    void _checkIsHasDriverTool();
    void _installKestroZiveDriver();
    void _downloadKestroZiveDriver();
    void _showDriverLayout();
    void _showFailedLayout();

    QString m_fontFamily;
    QString m_driverSetupPath;
    bool m_isFoundDriverTool = false;
    QLabel* m_titleLabel;
    QLabel* m_textLabel;
    QPushButton* m_exitButton;
    QPushButton* m_actionButton;
};
