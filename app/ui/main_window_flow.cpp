// The main window's page flow: what it draws and which updater command it queues when the
// updater, the Wi-Fi handler, the button handler or its own buttons report something.
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/kestro_lib_platform.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "ui/main_window.h"
#include "ui/manual_setting_widget.h"
#include "ui/password_protection_widget.h"
#include "ui/wifi_connecting_widget.h"
#include "update/zra_update_handler.h"

namespace {

constexpr int kGrownDownloadPageHeight = 240;
// Pause between drawing the download page on a retry and queueing the new update check.
constexpr int kRetryCheckDelayMs = 1000;
// Interval at which the close timer checks the run flag.
constexpr int kRunFlagPollMs = 50;

}  // namespace

// Result 0 starts the download from the update service. Any other value falls back to the
// receiver, through the dongle.
void MainWindow::slot_UpdateCheckNewVersionResult(int result) {
    qCDebug(tarpexUiLog, "slot_UpdateCheckNewVersionResult : result = %d", result);
    if (result == 0) {
        m_isDeviceDownload = false;
        CZRAUpdateHandler::getInstance()->setUpdateActive(ZraUpdateDownloadFromService);
    } else {
        _downloadFileFromDevice();
    }
}

void MainWindow::_showProgressValue(double fraction) {
    m_busyMovie->stop();
    m_busyLabel->hide();
    // The cast cuts off, it does not round: a fraction of 0.4567 sets the bar to 456 and the label
    // to 45.
    const int value = static_cast<int>(fraction * 1000);
    m_progressBar->setValue(value);
    m_progressBar->show();
    m_progressValueLabel->setText(QStringLiteral(" %1 ").arg(value / 10));
    m_progressTextLabel->show();
    m_progressValueLabel->show();
    m_progressPercentLabel->show();
}

void MainWindow::slot_UpdateNewVersionDownloadProgress(double fraction, qint64, qint64) {
    _showProgressValue(fraction);
    if (m_isDeviceDownload) {
        m_tooLongLabel->hide();
        m_changeToDeviceButton->hide();
        m_linkSpacerLabel->hide();
    } else if (!m_downloadPageGrown) {
        ProduceBackgroundImage(kPageWidth, kGrownDownloadPageHeight);
        m_tooLongLabel->show();
        m_changeToDeviceButton->show();
        m_linkSpacerLabel->show();
    }
    m_downloadLayout->setContentsMargins(10, 10, 10, 10);
    m_downloadPageGrown = true;
}

void MainWindow::slot_SaveFileProgress(double fraction, qint64, qint64) {
    _showProgressValue(fraction);
}

// Moves the chain on after a download: success queues the installation, a service failure switches
// to the dongle, and a device failure leads to a pairing-failed page.
void MainWindow::slot_UpdateDownloadUpdateResult(bool result, unsigned int state, QString) {
    if (result) {
        qCDebug(tarpexUiLog, "slot_UpdateDownloadUpdateResult success");
        drawInstallFileUIPage();
        CZRAUpdateHandler::getInstance()->setUpdateActive(ZraUpdateInstall);
        return;
    }
    qCDebug(tarpexUiLog, "slot_UpdateDownloadUpdateResult failed, state = %d", state);
    switch (state) {
        case ZraDownloadServiceFailed:
        // Cancelling is handled like a failure because slot_ChangeDownloadToDeviceButton() only
        // cancels and leaves the switch to the dongle to this case.
        case ZraDownloadServiceCancelled:
            _downloadFileFromDevice();
            break;
        case ZraDownloadDeviceTransferFailed:
            // After a lost connection, slot_KestroZiveConnectResult() draws the page itself, so
            // the failure is reported here only while the dongle still counts as connected. The
            // next case follows the same rule.
            if (m_lastConnectResult) {
                drawPairingFailedUIPage(PairingFailedNotReady);
            }
            break;
        case ZraDownloadDeviceNoFile:
            if (m_lastConnectResult) {
                drawPairingFailedUIPage(PairingFailedNoMapping);
            }
            break;
        case ZraDownloadDeviceVersionTooOld:
            // Remembered so that _downloadFileFromDevice() shows this page again instead of
            // repeating the transfer, until a new connection clears it.
            m_noFile = true;
            drawPairingFailedUIPage(PairingFailedNoFile);
            break;
        default:
            break;
    }
}

void MainWindow::slot_InstallFileResult(bool result) {
    if (!result) {
        m_closeLock = false;
        drawInstallFileFailedUIPage();
        return;
    }
    CSystemUtil* const util = CSystemUtil::getInstance();
    util->SetSystemEnableAeroForWin(false);
    drawStartApplicationUIPage();
    util->deleteKestroZiveZraZipFile();
    // The constructor created this flag. It has to go before the timer starts polling, or the poll
    // could meet this program's own flag.
    util->deleteZraRunFlag();
    m_closeTimer->stop();
    // The lock must be off when the timer calls close(), otherwise eventFilter() would ignore it.
    m_closeLock = false;
    m_closeTimer->start(kRunFlagPollMs);
    // Hands the command-line arguments kept by the constructor on to the started application.
    util->runZraInHDD(programFolderPath(), m_keptArguments);
}

void MainWindow::_downloadFileFromDevice() {
    // Set before the checks, even if no transfer can start yet: slot_KestroZiveConnectResult()
    // acts only when this is true, and calls this method again once the dongle is connected.
    m_isDeviceDownload = true;
    qCDebug(tarpexUiLog, "_downloadFileFromDevice : m_bIsGetKestroWifiStateFirst = %d",
            m_bIsGetKestroWifiStateFirst);
    // The order matters. A known missing package or driver rules out a transfer whatever the
    // connection. Next comes the case without any connection result yet, which waits on the
    // connecting page, and then a failed connection. Only when all of these are ruled out is the
    // transfer queued.
    if (m_noFile) {
        drawPairingFailedUIPage(PairingFailedNoFile);
    } else if (m_noDriver) {
        drawKestroNoDriverUIPage(CKestroNoDriverWidget::NO_DRIVER);
    } else if (!m_bIsGetKestroWifiStateFirst) {
        drawKestroWifiConnectingUIPage();
    } else if (!m_lastConnectResult) {
        drawPairingFailedUIPage(PairingFailedNotReady);
    } else {
        drawDownloadingUIPage();
        CZRAUpdateHandler::getInstance()->setUpdateActive(ZraUpdateDownloadFromDevice);
    }
}

void MainWindow::slot_KestroZiveSettings(WifiKestro_ZiveSetting setting) {
    m_defaultSetting = setting;
}

bool MainWindow::_isPairingFailedPageVisible() const {
    return m_pairingFailedContainer->isVisible();
}

bool MainWindow::_isDownloadPageVisible() const {
    return m_downloadContainer->isVisible();
}

void MainWindow::slot_KestroZiveConnectResult(bool result) {
    qCDebug(tarpexUiLog, "=== slot_KestroZiveConnectResult : %d", result);
    m_bIsGetKestroWifiStateFirst = true;
    const bool changed = result != m_lastConnectResult;
    // Only a change from unconnected to connected clears m_noFile. A repeated success therefore
    // does not restart a transfer that has already ended without a usable package.
    if (changed && result) {
        m_noFile = false;
    }
    // Stored before any page is chosen, because _downloadFileFromDevice() reads it.
    m_lastConnectResult = result;
    // During a service download the result is only recorded; the visible page stays.
    if (!m_isDeviceDownload) {
        return;
    }
    // Handled before the tests for a change: slot_SaveKestroZiveSetting() has set the last result
    // to false, so a failure is no change here and must still end the waiting.
    if (m_connectingWidget != nullptr && m_connectingWidget->isVisible()) {
        if (result) {
            _downloadFileFromDevice();
        } else {
            drawPairingFailedUIPage(PairingFailedNotReady);
        }
        return;
    }
    if (changed && result) {
        // A new connection resumes the download only from the pairing-failed page. Someone in the
        // middle of the scan list or a setup page is not interrupted.
        if (_isPairingFailedPageVisible()) {
            _downloadFileFromDevice();
        }
        return;
    }
    if (changed && !result) {
        const bool passwordPageVisible =
            m_passwordWidget != nullptr && m_passwordWidget->isVisible();
        // A lost connection replaces the download page, the password page and a pairing-failed
        // page of another kind. If the not-ready page is already up, there is nothing to redraw,
        // and the scan and setting pages stay usable without a connection.
        if (_isDownloadPageVisible() || passwordPageVisible ||
            (_isPairingFailedPageVisible() && m_pairingFailedType != PairingFailedNotReady)) {
            drawPairingFailedUIPage(PairingFailedNotReady);
        }
    }
}

// One scan request shows one list: the page stops waiting once a list is drawn.
void MainWindow::slot_PutWifiApSSIDSpotList(QList<WifiKestro_SSID_Info> list) {
    // hideAllWidget() clears the flag, so a list that arrives after the user has left the scanning
    // page is dropped.
    if (m_scanPending) {
        drawScanResultSsidListUIPage(list);
    }
}

void MainWindow::slot_KesroZiveNoDriver() {
    qCDebug(tarpexUiLog, "slot_KesroZiveNoDriver");
}

void MainWindow::slot_NotifyConnectToKestroDevice() {
    qCDebug(tarpexUiLog, "slot_NotifyConnectToKestroDevice");
    m_firstContact = true;
    // If the connecting page is not up, the contact is only noted in m_firstContact.
    if (m_connectingWidget != nullptr && m_connectingWidget->isVisible()) {
        m_connectingWidget->setConnectToKestroDevice(true);
        m_connectingWidget->showCloseButton();
    }
}

void MainWindow::slot_KestroPlugIn() {
    qCDebug(tarpexUiLog, "slot_KestroPlugIn");
}

void MainWindow::slot_KestroPlugOut() {
    endProgramOnDongleRemoval();
}

void MainWindow::slot_KestroKey(int) {}

// Lifts the settings lock both in the Wi-Fi handler and in the stored settings. If the password
// page is waiting for input, the flow goes straight on to the scan; any other page stays as it is.
void MainWindow::slot_KestroZiveUnlockBtn() {
    CWifiKestroHandler::getInstance()->setUnLockWifiSettingProtrction();
    CZRASetting::getInstance()->setKestroZiveProtectionState(false, QString());
    if (m_passwordPageShown) {
        _requestScanAndDrawScanningPage();
    }
}

void MainWindow::slot_KestroZiveFailed() {
    drawKestroNoDriverUIPage(CKestroNoDriverWidget::CONNECT_FAILED);
}

// Called at each tick of the close timer. The timer is stopped before close(), so no further tick
// can ask for another close.
void MainWindow::slot_InstallSuccessToCloseTimeout() {
    if (CSystemUtil::getInstance()->checkZraRunFlag()) {
        m_closeTimer->stop();
        close();
    }
}

void MainWindow::slot_DownloadExitButton() {
    // Goes through the close lock like any other close, so it has no effect while the lock is set.
    close();
}

void MainWindow::slot_ChangeDownloadToDeviceButton() {
    CZRAUpdateHandler::getInstance()->cancelDownloadUpdate();
}

void MainWindow::slot_PairFailedExitButton() {
    close();
}

void MainWindow::slot_PairFailedRepairButton() {
    // The password is asked for only if protection is on and m_lockPasswordConfirmed is not yet
    // set.
    if (CZRASetting::getInstance()->getKestroZiveProtectionSwitch() && !m_lockPasswordConfirmed) {
        drawKestroPasswordProtectionUIPage();
    } else {
        _requestScanAndDrawScanningPage();
    }
}

// A retry starts again from the update check, so the update service gets another chance before the
// dongle is used.
void MainWindow::slot_PairFailedRetryButton() {
    drawDownloadingUIPage();
    QTimer::singleShot(kRetryCheckDelayMs, this, &MainWindow::slot_PairFailedRetryButtonActive);
}

void MainWindow::slot_PairFailedRetryButtonActive() {
    CZRAUpdateHandler::getInstance()->setUpdateActive(ZraUpdateCheck);
}

void MainWindow::slot_CloseWifiConnectingUI() {
    // Leaving the page counts as a known, failed state. Without this, _downloadFileFromDevice()
    // would go back to the connecting page instead of the pairing-failed one.
    m_bIsGetKestroWifiStateFirst = true;
    drawPairingFailedUIPage(PairingFailedNotReady);
}

void MainWindow::_requestScanAndDrawScanningPage() {
    // The answer arrives later or at once as sigPutWifiApSSIDSpotList and is handled in
    // slot_PutWifiApSSIDSpotList().
    CWifiKestroHandler::getInstance()->getReportScanWifiApSSIDList();
    drawScanningSsidListUIPage();
}

void MainWindow::slot_RequstSsidListSearch() {
    _requestScanAndDrawScanningPage();
}

void MainWindow::slot_RequstManualSetting() {
    drawKestroManualSettingUIPage();
}

void MainWindow::slot_SelectSsid(QString qsSsid, unsigned char securityMode) {
    qCDebug(tarpexUiLog) << "slot_SelectSsid : qsSsid =" << qsSsid
                         << ", securityMode=" << securityMode;
    drawKestroWriteConnectInfoUIPage(qsSsid, securityMode);
}

void MainWindow::slot_SaveKestroZiveSetting(WifiKestro_WifApInfo info) {
    // Both flags return to "no result yet" before the new access point is handed over, so they
    // cannot overwrite its result. The next success then counts as a change and clears m_noFile.
    m_bIsGetKestroWifiStateFirst = false;
    m_lastConnectResult = false;
    CWifiKestroHandler::getInstance()->setWifiApDefaultInfo(info);
    drawKestroWifiConnectingUIPage();
}

void MainWindow::slot_ManualSettingChangeSecurityMode(unsigned int securityMode) {
    // The page height depends on the security mode, so the background is repainted first. The
    // manual-setting widget must already exist, as it is used without a null check.
    ProduceBackgroundImage(kPageWidth, CKestroManualSettingWidget::pageHeightFor(securityMode));
    m_manualSettingWidget->updateManualSettingUI(false);
    m_manualSettingWidget->show();
}

void MainWindow::slot_ExitPasswordProtection() {
    // Returns to the same kind of failure page from which the repair was started.
    drawPairingFailedUIPage(m_pairingFailedType);
}

void MainWindow::slot_ConfirmPasswordCorrect() {
    // Lets the next press of the repair button skip the password page.
    m_lockPasswordConfirmed = true;
    _requestScanAndDrawScanningPage();
}
