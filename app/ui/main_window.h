// The main program's window while it installs the streaming application or pairs a Wi-Fi dongle.
// main creates it with the command-line arguments after the program name, shows it and runs the
// event loop until it closes.
//
// The window is frameless and translucent, always 500 pixels wide; each page paints a rounded
// gradient background and sets the height. It shows one page at a time: the download page (also
// the install, start and install-failed page), the pairing-failed page, and the setup pages
// (connecting, scan list, connect information, manual setting, settings-lock password, missing
// driver), each created when first drawn. Its slots carry the page flow: the update check, the
// download from the update service or from the receiver through the dongle (pairing the dongle
// first when needed), the installation, the start of the application, and the close once the
// application runs. Everything runs on the GUI thread.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <QTranslator>
#include <memory>

#include "core/languages_id.h"
#include "core/wifi_access_point_records.h"
#include "core/wifi_kestro_records.h"
#include "ui/no_driver_widget.h"
#include "ui/window_look.h"

class CKestroManualSettingWidget;
class CKestroPasswordProtectionWidget;
class CKestroScanSsidListWidget;
class CKestroWifiConnectingWidget;
class CKestroWriteConnectInfoWidget;
class InfoBubble;
class QHBoxLayout;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The kinds of the pairing-failed page.
enum PairingFailedType : unsigned {
    PairingFailedNotReady = 4,   // the dongle is not ready to connect
    PairingFailedNoMapping = 5,  // the receiver has no file for this program
    PairingFailedNoFile = 6,     // the receiver has no usable package
};

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Takes the language and translation, connects the Wi-Fi handler, the updater and the button
    // handler (creating them), builds the pages, draws the download page in the centre of the
    // desktop, starts the update check, creates the run flag appRunning~ and keeps the display
    // awake.
    MainWindow(QWidget* parent, char** argv, int argc);
    ~MainWindow() override;

    // Page drawing: each hides the previous page and paints the background at the page's size.
    void drawDownloadingUIPage();
    void drawInstallFileUIPage();
    void drawStartApplicationUIPage();
    void drawInstallFileFailedUIPage();
    void drawPairingFailedUIPage(unsigned type);
    void drawKestroWifiConnectingUIPage();
    void drawScanningSsidListUIPage();
    void drawScanResultSsidListUIPage(const QList<WifiKestro_SSID_Info>& list);
    void drawKestroWriteConnectInfoUIPage(const QString& ssid, unsigned char securityMode);
    void drawKestroManualSettingUIPage();
    void drawKestroPasswordProtectionUIPage();
    void drawKestroNoDriverUIPage(CKestroNoDriverWidget::type type);

    // Hides every page but the missing-driver page and clears the close lock, the scan-pending
    // and the password-page flags.
    void hideAllWidget();
    // Paints a width x height background, keeping the window's vertical centre on the screen.
    void ProduceBackgroundImage(int width, int height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  public slots:
    // The updater.
    void slot_UpdateCheckNewVersionResult(int result);
    void slot_UpdateNewVersionDownloadProgress(double fraction, qint64 downloadedBytes,
                                               qint64 totalBytes);
    void slot_UpdateDownloadUpdateResult(bool result, unsigned int state, QString newVersion);
    void slot_InstallFileResult(bool result);
    void slot_SaveFileProgress(double fraction, qint64 fileCount, qint64 totalFiles);
    // The Wi-Fi handler.
    void slot_KestroZiveSettings(WifiKestro_ZiveSetting setting);
    void slot_KestroZiveConnectResult(bool result);
    void slot_PutWifiApSSIDSpotList(QList<WifiKestro_SSID_Info> list);
    void slot_KesroZiveNoDriver();
    void slot_NotifyConnectToKestroDevice();
    // The button handler.
    void slot_KestroPlugIn();
    void slot_KestroPlugOut();
    void slot_KestroKey(int key);
    void slot_KestroZiveUnlockBtn();
    void slot_KestroZiveFailed();
    // The close timer.
    void slot_InstallSuccessToCloseTimeout();
    // The pages' buttons.
    void slot_DownloadExitButton();
    void slot_ChangeDownloadToDeviceButton();
    void slot_PairFailedExitButton();
    void slot_PairFailedRepairButton();
    void slot_PairFailedRetryButton();
    void slot_PairFailedRetryButtonActive();
    void slot_SoftwareInfoButton();
    void slot_CloseWifiConnectingUI();
    void slot_RequstSsidListSearch();
    void slot_RequstManualSetting();
    void slot_SelectSsid(QString qsSsid, unsigned char securityMode);
    void slot_SaveKestroZiveSetting(WifiKestro_WifApInfo info);
    void slot_ManualSettingChangeSecurityMode(unsigned int securityMode);
    void slot_ExitPasswordProtection();
    void slot_ConfirmPasswordCorrect();

  private:
    // Construction.
    void _connectWifiHandler();
    void _connectUpdater();
    void _connectButtonHandler();
    void initialComponent();
    void _createDownloadPage();
    void _createPairingFailedPage();
    void _createScanListPage();
    // The four pages built on the download page's widgets.
    enum class DownloadPageKind { Download, Install, Start, InstallFailed };
    void _drawDownloadTypePage(DownloadPageKind kind);
    void _showProgressValue(double fraction);
    // Flow.
    void _downloadFileFromDevice();
    void _requestScanAndDrawScanningPage();
    bool _isPairingFailedPageVisible() const;
    bool _isDownloadPageVisible() const;

    QStringList m_keptArguments;
    Languages_ID m_languageId;
    QTranslator m_translator;
    QString m_fontFamily;
    WifiKestro_ZiveSetting m_defaultSetting;
    QTimer* m_closeTimer = nullptr;
    bool m_closeLock = false;
    bool m_isDeviceDownload = false;
    bool m_bIsGetKestroWifiStateFirst = false;
    bool m_noDriver = false;
    bool m_firstContact = false;
    bool m_lastConnectResult = false;
    bool m_scanPending = false;
    bool m_lockPasswordConfirmed = false;
    bool m_passwordPageShown = false;
    bool m_downloadPageGrown = false;
    unsigned m_pairingFailedType = PairingFailedNotReady;
    bool m_noFile = false;
    WindowDragging m_dragging;

    QVBoxLayout* m_mainLayout = nullptr;

    // The download page (and the install, start and install-failed pages).
    QWidget* m_downloadContainer = nullptr;
    QVBoxLayout* m_downloadLayout = nullptr;
    QPushButton* m_downloadCloseButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_firstLineLabel = nullptr;
    QLabel* m_secondLineLabel = nullptr;
    QLabel* m_busyLabel = nullptr;
    QMovie* m_busyMovie = nullptr;
    QLabel* m_progressTextLabel = nullptr;
    QLabel* m_progressValueLabel = nullptr;
    QLabel* m_progressPercentLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_downloadExitButton = nullptr;
    QLabel* m_tooLongLabel = nullptr;
    QPushButton* m_changeToDeviceButton = nullptr;
    QLabel* m_linkSpacerLabel = nullptr;

    // The pairing-failed page.
    QWidget* m_pairingFailedContainer = nullptr;
    QPushButton* m_infoButton = nullptr;
    std::unique_ptr<InfoBubble> m_infoBubble;
    QLabel* m_pairingTitleLabel = nullptr;
    QLabel* m_pairingTextLabel = nullptr;
    QPushButton* m_pairingExitButton = nullptr;
    QPushButton* m_pairingRepairButton = nullptr;
    QPushButton* m_pairingRetryButton = nullptr;

    // The setup pages, created on first draw.
    CKestroWifiConnectingWidget* m_connectingWidget = nullptr;
    QWidget* m_scanHolder = nullptr;
    QScrollArea* m_scanScrollArea = nullptr;
    CKestroScanSsidListWidget* m_scanListWidget = nullptr;
    CKestroWriteConnectInfoWidget* m_writeConnectInfoWidget = nullptr;
    CKestroManualSettingWidget* m_manualSettingWidget = nullptr;
    CKestroPasswordProtectionWidget* m_passwordWidget = nullptr;
    CKestroNoDriverWidget* m_noDriverWidget = nullptr;
};
