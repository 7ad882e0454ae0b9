// The update tool's main window: a frameless window whose pages (start, scan, device list, update
// run, settings-lock dialogs) replace one another inside it. The engine's parts that live in the
// window are members of this class too: device access over HID, the per-dongle settings
// databases, and the settings-lock rules of the device scan and the lock dialogs. Everything runs
// on the GUI thread; each HID exchange blocks it for up to one second.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

#include "hid/hid.h"
#include "kestro_device_info.h"

class CDeviceUpdate;
class CKestroMultiPasswordProtectionWidget;
class CKestroPasswordProtectionWidget;
class CKestroPasswordSettingWidget;
class CLockSettingWritingWidget;
class CMessageWidget;
class CopyrightWindow;
class CZRAUpdateHandler;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ZraSettingDatabase;

// What the dongle's LEDs show for a device in the list.
enum KestroLedState {
    KESTRO_LED_NORMAL = 0,    // all LEDs off
    KESTRO_LED_SELECTED = 1,  // LED on, mask 0x00
    KESTRO_LED_ERROR = 2,     // LED on, mask 0x10
};

// A device index that stands for the selected devices rather than one device.
inline constexpr uint kSelectedDevicesIndex = 255;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Sets the window's fixed size and paints its background, with the tool's watermark when
    // `watermark` is set. Every page calls it first.
    void ProduceBackgroundImage(int width, int height, bool watermark);

    // ---- pages ----

    void drawStartScanUIPage();
    void drawScanningUIPage();
    void drawDeviceListUIPage(bool bIsNewScan);
    void drawInstallingUIPage();
    void drawDownloadingUIPage();
    void drawUnzipStartingUIPage();
    void drawCheckUpdateFailedUIPage();
    void drawAllIsNewUIPage();
    void drawInstallFailedUIPage();
    void drawInstallSuccessUIPage();
    void drawPasswordProtectionUIPage(uint deviceIndex, const QString& storedPassword);
    void drawMultiPasswordProtectionUIPage(const QString& title, int fieldCount, bool bIsFirst);
    void drawPasswordSettingUIPage(const QString& name, uint deviceIndex, bool bIsSelectLock,
                                   bool bIsFirst);
    void drawLockSettingWritingUIPage(const QString& title, const QString& text);
    void drawMessageUIPage(const QString& title, const QString& text);
    void drawMultiSettingLockResultUIPage(int deviceCount, bool success);

    // The settings-lock flow of the selected devices; `bIsFirst` on the first attempt, false on
    // a Retry, which asks for and writes only the devices not yet written.
    void _startMultiSettingLock(bool bIsFirst);
    // "Selected: n" under the list.
    void _showSelectedDeviceCount(uint32_t count);
    // Removes every row from the list.
    void _clearDeviceList();

    // The exit routine: LEDs back to normal, sleep allowed again, the USB-arrival agent restarted
    // and the unpack folders handed to the folder-removal program. Runs once per run.
    void _closeApp();

    // ---- device access over HID ----

    // The device's 2048-byte Wi-Fi interface, open; null when it has none or it is not found.
    hid_device* _openKestroHidPort(const KestroDeviceInfoTag& device);
    // Reads the module name, then the firmware version; false (the name empty) on any failure.
    bool _getKestroModelAndVersion(KestroDeviceInfoTag& device);
    // Whether the dongle's firmware keeps the settings lock itself.
    bool _isSupportSettingsLock(const KestroDeviceInfoTag& device);
    // Reads the lock the dongle keeps into the record.
    bool _getWifiSettingProtectionStateFromDevice(KestroDeviceInfoTag& device);
    // Writes the record's lock (its password; empty is off) into the dongle.
    bool _setWifiSettingProtectionStateToDevice(KestroDeviceInfoTag& device);
    // Settles the record's lock at scan time: in the dongle or in its settings database.
    bool _getKestroPassword(KestroDeviceInfoTag& device);
    // Stores the record's new lock (after the lock dialogs) where the device keeps it.
    bool _setKestroPassword(KestroDeviceInfoTag& device);
    bool _setKestroLedState(const KestroDeviceInfoTag& device, int state);
    // The KestroOne devices attached: ids, Wi-Fi interface path and serial number.
    QList<KestroDeviceInfoTag> _searchKestroOneDevice();
    QString _getDeviceDisplayName(const KestroDeviceInfoTag& device);
    QString _getKestroProductName(KestroDeviceType type);

    // ---- the settings database of dongles that cannot keep the lock ----

    // Forms the database path (VX10 dongles of types 2-4 only; empty for the others), opens an
    // existing database and loads the lock from it.
    void _zraUsbSettingInit(KestroDeviceInfoTag& device, QString& databasePath);
    void _getKestroProtectionSwitchFromDb(KestroDeviceInfoTag& device);
    void _getKestroProtectionPasswordFromDb(KestroDeviceInfoTag& device);
    void _setKestroProtectionSwitchToDb(KestroDeviceInfoTag& device);
    void _setKestroProtectionPasswordToDb(KestroDeviceInfoTag& device);
    // Creates the database at `databasePath` when the record has none open and stores the
    // record's lock in it. An empty path creates nothing.
    void _restartUsbDbSetting(KestroDeviceInfoTag& device, const QString& databasePath);
    // Closes and removes the connection; the file stays.
    void removeUsbDb(std::shared_ptr<ZraSettingDatabase>& database);
    // Closes the connection and deletes the file.
    void _removeUsbDbFile(KestroDeviceInfoTag& device, const QString& databasePath);

  public slots:
    void slot_CloseButton();
    void slot_LogoButton();
    void slot_CopyrightWindowClose();
    void slot_ScanButton();
    void slot_scanKestroDevice();
    void slot_UpdateStartButton();
    void slot_UpdateCheckNewVersionResult(int result);
    void slot_UpdateNewVersionDownloadProgress(QString progress);
    void slot_UpdateDownloadUpdateResult(bool success, QString zraNewVersion,
                                         QString runNewVersion);
    void slot_UnzipUpdateFileResult(bool success, QString qsUnzipZraFolderPath,
                                    QString qsUnzipZraFwFolderPath, QString qsUnzipRunFolderPath,
                                    QString qsUnzipRunFwFolderPath,
                                    QString qsUnzipKestroOneFwFolderPath);
    void slot_DeviceSelectAllCheckBoxStateChanged(int state);
    void slot_MultiLockSettingButtonClicked();
    void slot_MultiSettingLockSuccessOkButtonClicked();
    void slot_MultiSettingLockFailedBackButtonClicked();
    void slot_MultiSettingLockFailedRetryButtonClicked();
    void slot_UpdateResultState(int state, uint deviceIndex);
    void slot_UpdateDeviceSelectState(uint deviceIndex, bool bIsSelected);
    void slot_UpdateDeviceLockButtonClicked(uint deviceIndex);
    void slot_ExitPasswordProtection(uint deviceIndex);
    void slot_ConfirmPasswordCorrect(uint deviceIndex);
    void slot_ExitMultiPasswordProtection(bool bIsFirst);
    void slot_ConfirmMultiPassword(QString qsTitle, QStringList qsPasswordList, bool bIsFirst);
    void slot_UpdatePasswordSettingUI(bool bIsSelectLock, bool bIsShowErrorMsg);
    void slot_PasswordSettingCancelButtonClicked(uint deviceIndex, bool bIsFirst);
    void slot_PasswordSettingApplyButtonClicked(uint deviceIndex, QString qsDeviceName,
                                                QString qsPassword);
    void slot_PasswordSettingApplyButtonClickedAction();
    void slot_MessageWidgetOkButtonClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void _loadTranslator(int language);
    static bool _isTestMode();
    static QString _findBestFont();
    void initialComponent();
    void _startDeviceUpdate();
    void _countInstallResult(int state, const KestroDeviceInfoTag& device);
    void _hideRunWidgets();
    void _showResultPage(bool allCurrent, bool success);
    void _rescan();
    // The records selected, and of those the lockable ones.
    int _selectedCount() const;
    int _selectedLockableCount() const;
    void _showMultiLockButton(bool show);
    void _setRowsAreaHeight(int rowCount);
    void _applyMultiSettingLock(const QString& password);
    // The exit routine's program starts; see _closeApp.
    void _startExitPrograms();
    // Stops the package worker and waits for it.
    void _stopUpdater();

  private:
    enum class DeviceLockRead {
        Read,        // the record holds the dongle's lock
        Unreadable,  // an answer without a lock: an error answer or a value of no known form
        NoAnswer,    // no answer within the wait, or the interface failed
    };
    DeviceLockRead _readSettingsLockFromDevice(KestroDeviceInfoTag& device);

    QWidget* m_pCentralWidget = nullptr;
    CZRAUpdateHandler* m_pUpdater = nullptr;
    QTranslator m_translator;
    CopyrightWindow* m_pCopyrightWindow = nullptr;
    int m_language = 0;
    bool m_bIsBusy = false;
    bool m_bIsTestMode = false;
    QList<KestroDeviceInfoTag> m_deviceInfoList;
    QList<CDeviceUpdate*> m_deviceUpdateList;
    QString m_qsUnzipZraFolderPath;
    QString m_qsUnzipZraFwFolderPath;
    QString m_qsUnzipRunFolderPath;
    QString m_qsUnzipRunFwFolderPath;
    QString m_qsUnzipKestroOneFwFolderPath;
    QString m_qsZraNewVersion;
    QString m_qsRunNewVersion;
    bool m_bIsAllUpdateOk = true;
    int m_selectedCount = 0;
    int m_doneCount = 0;
    int m_successCount = 0;
    int m_failedCount = 0;
    int m_upToDateCount = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    bool m_bIsDragging = false;
    bool m_bIsExitDone = false;
    QString m_qsFontFamily;
    bool m_bIsAllSelected = false;
    QStringList m_enteredPasswords;  // never logged
    uint m_pendingLockIndex = 0;
    QString m_pendingLockPassword;  // never logged
    int m_page = 0;
    std::unique_ptr<QPixmap> m_pBackground;

    // The inventory every page draws from.
    QVBoxLayout* m_pMainLayout = nullptr;
    QLabel* m_pStartTitleLabel = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPushButton* m_pLogoButton = nullptr;
    QLabel* m_pPlugInLabel = nullptr;
    QPushButton* m_pScanButton = nullptr;
    QLabel* m_pScanningLabel = nullptr;
    QMovie* m_pScanningMovie = nullptr;
    QLabel* m_pScanningMovieLabel = nullptr;
    QLabel* m_pListTitleLabel = nullptr;
    QLabel* m_pFoundLabel = nullptr;
    QMovie* m_pBusyMovie = nullptr;
    QLabel* m_pBusyMovieLabel = nullptr;
    QLabel* m_pSpacer1 = nullptr;
    QLabel* m_pSpacer2 = nullptr;
    QPushButton* m_pUpgradeButton = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pBackButton = nullptr;
    QPushButton* m_pRetryButton = nullptr;
    QLabel* m_pSeparator = nullptr;
    QCheckBox* m_pSelectAllCheckBox = nullptr;
    QLabel* m_pSelectAllLabel = nullptr;
    QLabel* m_pSelectedCountLabel = nullptr;
    QPushButton* m_pMultiLockButton = nullptr;
    QLabel* m_pMultiLockPlaceholder = nullptr;
    QLabel* m_pLockColumnSpacer = nullptr;
    QLabel* m_pDownloadingLabel = nullptr;
    QWidget* m_pProgressRow = nullptr;
    QLabel* m_pProgressLabel = nullptr;
    QLabel* m_pPercentLabel = nullptr;
    QLabel* m_pPercentSignLabel = nullptr;
    QLabel* m_pDownloadedLabel = nullptr;
    QLabel* m_pTotalLabel = nullptr;
    QProgressBar* m_DownloadProgressBar = nullptr;
    QLabel* m_pWarningLabel = nullptr;
    QWidget* m_pResultRow = nullptr;
    QLabel* m_pResultIconLabel = nullptr;
    QLabel* m_pResultTextLabel = nullptr;
    QLabel* m_pFailureIconLabel = nullptr;
    QLabel* m_pFailureTextLabel = nullptr;

    // Page containers, built the first time their page is drawn.
    QWidget* m_pStartContainer = nullptr;
    QWidget* m_pScanningContainer = nullptr;
    QWidget* m_pListContainer = nullptr;
    QWidget* m_pHeaderBlock = nullptr;
    QVBoxLayout* m_pHeaderLayout = nullptr;
    QWidget* m_pSeparatorBlock = nullptr;
    QWidget* m_pSelectBar = nullptr;
    QScrollArea* m_pRowsArea = nullptr;
    QWidget* m_pRowsWidget = nullptr;
    QVBoxLayout* m_pRowsLayout = nullptr;

    // The dialogs, made on first use.
    CKestroPasswordProtectionWidget* m_pPasswordProtectionWidget = nullptr;
    CKestroMultiPasswordProtectionWidget* m_pMultiPasswordProtectionWidget = nullptr;
    CKestroPasswordSettingWidget* m_pPasswordSettingWidget = nullptr;
    CLockSettingWritingWidget* m_pLockSettingWritingWidget = nullptr;
    CMessageWidget* m_pMessageWidget = nullptr;
};
