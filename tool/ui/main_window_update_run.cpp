// The update run: which packages the selected devices need, the check, download and unpacking by
// the package worker with their pages, one install per selected row, and the result pages.
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>

#include "device_update.h"
#include "language_string.h"
#include "main_window.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "tool_window_look.h"
#include "zra_update_handler.h"

namespace {

// From this many selected devices on, the rows install in their many-devices manner.
constexpr int kManyDevices = 8;

// Megabytes with one decimal, cut rather than rounded: bytes / 1024 / 102.4, truncated, / 10.
double tenthsOfMegabytes(qint64 bytes) {
    // Dividing by 102.4 after 1024 gives tenths of a megabyte, so the truncation keeps exactly one
    // decimal. For 5000000 bytes: 4882.8 KB, 47.68 tenths, cut to 47, returned as 4.7 where
    // rounding would give 4.8.
    return std::trunc(static_cast<double>(bytes) / 1024.0 / 102.4) / 10.0;
}

}  // namespace

// Reduces the selection to three package needs, then starts a chain in which every step is set off
// by the result of the one before: check, download, unpack, install. If no package is needed, it
// goes straight to the install.
void MainWindow::slot_UpdateStartButton() {
    bool needZra = false;
    bool needRun = false;
    bool needKestroOneFw = false;
    for (const KestroDeviceInfoTag& device : m_deviceInfoList) {
        if (!device.bIsSelected) {
            continue;
        }
        // There is no default branch: a device of a type not listed here asks for no package,
        // though it still counts as selected and its row is started later.
        switch (device.type) {
            case KestroDeviceType::USB:
            case KestroDeviceType::Kestro:
            case KestroDeviceType::KestroWW:
            case KestroDeviceType::KestroLA:
                needZra = true;
                break;
            case KestroDeviceType::KestroEMEA:
                needRun = true;
                break;
            case KestroDeviceType::KestroOne:
                needKestroOneFw = true;
                break;
        }
    }
    qCDebug(mendorUiLog) << "1-bIsNeedDownloadZra = " << needZra;
    qCDebug(mendorUiLog) << "1-bIsNeedDownloadRun = " << needRun;
    qCDebug(mendorUiLog) << "1-bIsNeedDownloadKestroOneFw = " << needKestroOneFw;
    // Packages unpacked in an earlier run of this session are used again.
    needZra = needZra && (m_qsUnzipZraFolderPath.isEmpty() || m_qsUnzipZraFwFolderPath.isEmpty());
    // A folder pair counts as present only when both paths are set; one empty path is enough to
    // fetch the package again.
    needRun = needRun && (m_qsUnzipRunFolderPath.isEmpty() || m_qsUnzipRunFwFolderPath.isEmpty());
    needKestroOneFw = needKestroOneFw && m_qsUnzipKestroOneFwFolderPath.isEmpty();
    qCDebug(mendorUiLog) << "2-bIsNeedDownloadZra = " << needZra;
    qCDebug(mendorUiLog) << "2-bIsNeedDownloadRun = " << needRun;
    qCDebug(mendorUiLog) << "2-bIsNeedDownloadKestroOneFw = " << needKestroOneFw;

    // Drawn before the decision below because both ways need the rows and the window height fitted
    // to the selected devices.
    drawInstallingUIPage();
    if (!needZra && !needRun && !needKestroOneFw) {
        _startDeviceUpdate();
        return;
    }
    drawDownloadingUIPage();
    // The needs have to be with the worker before the check command, as the commands that follow
    // in the chain carry no package types themselves.
    m_pUpdater->setNeedUpdateType(needZra, needRun, needKestroOneFw);
    m_pUpdater->setUpdateActive(UPDATE_COMMAND_CHECK);
}

// Lays the window out for the selected rows only. The rows widget takes its full height, while the
// area around it stops growing beyond kVisibleDeviceRows and scrolls instead. With nothing
// selected the area keeps its former height.
void MainWindow::drawInstallingUIPage() {
    m_pSelectBar->hide();
    for (CDeviceUpdate* row : std::as_const(m_deviceUpdateList)) {
        row->hideForInstall();
    }
    const int selected = _selectedCount();
    m_pRowsWidget->resize(kToolWindowWidth, selected * kDeviceRowHeight);
    if (selected > 0) {
        m_pRowsArea->setFixedHeight(selected > kVisibleDeviceRows ? kDeviceRowsScrollHeight
                                                                  : selected * kDeviceRowHeight);
    }
    ProduceBackgroundImage(kToolWindowWidth, deviceRunPageHeight(selected), true);
}

// Leaves the progress bar and its labels alone: the busy movie stands in for them until the first
// progress report arrives. The close button also stays as it is, since m_bIsBusy is not set until
// unpacking.
void MainWindow::drawDownloadingUIPage() {
    m_pLogoButton->hide();
    m_pFoundLabel->hide();
    m_pFailureIconLabel->hide();
    m_pFailureTextLabel->hide();
    m_pUpgradeButton->hide();
    m_pScanButton->hide();
    m_pSpacer1->hide();
    m_pSpacer2->hide();
    m_pDownloadingLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_DOWNLOADING));
    m_pDownloadingLabel->show();
    m_pBusyMovie->start();
    m_pBusyMovieLabel->show();
}

// Only 0 continues to the download; any other result ends the run before a device has been
// touched. m_bIsBusy needs no reset here because the check never sets it.
void MainWindow::slot_UpdateCheckNewVersionResult(int result) {
    if (result == 0) {
        m_pUpdater->setUpdateActive(UPDATE_COMMAND_DOWNLOAD);
        return;
    }
    drawCheckUpdateFailedUIPage();
}

// Unlike _showResultPage, this brings the upgrade button back next to the scan button, since the
// check failed before anything was installed and the selection still stands.
void MainWindow::drawCheckUpdateFailedUIPage() {
    m_pDownloadingLabel->hide();
    m_pBusyMovie->stop();
    m_pBusyMovieLabel->hide();
    m_DownloadProgressBar->hide();
    m_pProgressRow->hide();
    m_pSpacer1->hide();
    m_pSpacer2->hide();
    m_pFailureIconLabel->show();
    m_pFailureTextLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    m_pFailureTextLabel->show();
    m_pScanButton->show();
    m_pUpgradeButton->show();
}

// Takes one progress report as JSON text. Text that does not parse to an object is dropped and the
// page stays at the last good report.
void MainWindow::slot_UpdateNewVersionDownloadProgress(QString progress) {
    const QJsonDocument document = QJsonDocument::fromJson(progress.toUtf8());
    if (!document.isObject()) {
        return;
    }
    const QJsonObject object = document.object();
    // Sizes as 64-bit numbers: a package above 2 GiB is counted right.
    const qint64 total =
        object.value(QStringLiteral("totalBytes")).toVariant().toString().toLongLong();
    // The total goes through text, so it may be a number or a numeric string; this value must be a
    // JSON number, else it reads as 0.
    const qint64 downloaded = object.value(QStringLiteral("downloadedBytes")).toInteger();
    const double fraction = object.value(QStringLiteral("downloadPercentage")).toDouble();
    // Despite its key the value is used as a fraction of 1. For 0.4567 the bar gets 456
    // thousandths and the label shows 45, cut rather than rounded, so 100 does not appear before
    // the fraction reaches 1.
    const int value = static_cast<int>(std::trunc(fraction * 1000));
    const int percent = value / 10;

    // Repeated with every report; only the first one has a visible effect, when the bar takes the
    // place of the movie.
    m_pBusyMovie->stop();
    m_pBusyMovieLabel->hide();
    m_DownloadProgressBar->setValue(value);
    m_DownloadProgressBar->show();
    m_pPercentLabel->setText(QStringLiteral("%1").arg(percent));
    m_pDownloadedLabel->setText(QStringLiteral("%1MB").arg(tenthsOfMegabytes(downloaded)));
    m_pTotalLabel->setText(QStringLiteral("/ %1MB").arg(tenthsOfMegabytes(total)));
    for (QLabel* label : {m_pProgressLabel, m_pPercentLabel, m_pPercentSignLabel,
                          m_pDownloadedLabel, m_pTotalLabel}) {
        label->show();
    }
    m_pProgressRow->show();
}

// Failure ends the run on the common failure page. On success the unpack page is drawn before the
// command is given, so m_bIsBusy is already set when the worker starts unpacking.
void MainWindow::slot_UpdateDownloadUpdateResult(bool success, QString zraNewVersion,
                                                 QString runNewVersion) {
    if (!success) {
        qCDebug(mendorUiLog, "slot_UpdateDownloadUpdateResult failed");
        drawInstallFailedUIPage();
        return;
    }
    qCDebug(mendorUiLog, "slot_UpdateDownloadUpdateResult success");
    drawUnzipStartingUIPage();
    // An empty version leaves the stored one in place. The stored versions are handed to the rows
    // together with the unpacked folders, so a run that reuses earlier folders still needs the
    // version kept with them.
    if (!zraNewVersion.isEmpty()) {
        m_qsZraNewVersion = zraNewVersion;
    }
    if (!runNewVersion.isEmpty()) {
        m_qsRunNewVersion = runNewVersion;
    }
    m_pUpdater->setUpdateActive(UPDATE_COMMAND_UNPACK);
}

// More than drawing: it also sets m_bIsBusy. From here the flag stays set through the installs,
// until unpacking fails or the last device has reported.
void MainWindow::drawUnzipStartingUIPage() {
    m_bIsBusy = true;
    m_pCloseButton->hide();
    m_pSpacer1->hide();
    m_pSpacer2->hide();
    m_pProgressRow->hide();
    m_DownloadProgressBar->hide();
    m_pDownloadingLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UNZIP_STARTING));
    m_pDownloadingLabel->show();
    m_pBusyMovie->start();
    m_pBusyMovieLabel->show();
}

void MainWindow::slot_UnzipUpdateFileResult(bool success, QString qsUnzipZraFolderPath,
                                            QString qsUnzipZraFwFolderPath,
                                            QString qsUnzipRunFolderPath,
                                            QString qsUnzipRunFwFolderPath,
                                            QString qsUnzipKestroOneFwFolderPath) {
    // No row has been started at this point, so no device report will come to clear the flag; it
    // must be cleared here.
    if (!success) {
        m_bIsBusy = false;
        drawInstallFailedUIPage();
        return;
    }
    const std::pair<QString*, const QString*> folders[] = {
        {&m_qsUnzipZraFolderPath, &qsUnzipZraFolderPath},
        {&m_qsUnzipZraFwFolderPath, &qsUnzipZraFwFolderPath},
        {&m_qsUnzipRunFolderPath, &qsUnzipRunFolderPath},
        {&m_qsUnzipRunFwFolderPath, &qsUnzipRunFwFolderPath},
        {&m_qsUnzipKestroOneFwFolderPath, &qsUnzipKestroOneFwFolderPath},
    };
    for (const auto& [kept, reported] : folders) {
        // Only empty members are filled; a folder kept from an earlier run is never replaced. If
        // the three-part set already holds the first two paths and this run unpacked just the
        // last, only m_qsUnzipKestroOneFwFolderPath changes.
        if (kept->isEmpty()) {
            *kept = *reported;
        }
    }
    _startDeviceUpdate();
}

// Reached either directly from the start button or after unpacking, so it hides the widgets of the
// start, download and unpack pages alike, whichever of them were showing.
void MainWindow::_startDeviceUpdate() {
    CSystemUtil::getInstance()->killAppProcess(QStringLiteral("Orbalo.exe"));
    m_pLogoButton->hide();
    m_pCloseButton->hide();
    m_pFoundLabel->hide();
    m_pUpgradeButton->hide();
    m_pScanButton->hide();
    m_pDownloadingLabel->hide();
    m_pBusyMovie->stop();
    m_pBusyMovieLabel->hide();
    m_pProgressRow->hide();
    m_DownloadProgressBar->hide();
    m_pWarningLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE));
    m_pWarningLabel->show();
    m_pSpacer1->show();
    m_pSpacer2->show();

    // This number is the target slot_UpdateResultState counts towards. It and the zeroed counters
    // must be in place before the loop, because a report that comes from within startUpdate is
    // counted at once.
    const int selected = _selectedCount();
    m_bIsAllUpdateOk = true;
    m_selectedCount = selected;
    m_doneCount = 0;
    m_successCount = 0;
    m_failedCount = 0;
    m_upToDateCount = 0;
    // Busy before the first row starts: a row may report before startUpdate returns, and the
    // last report clears the flag. While it is set the window cannot close, so the exit routine
    // cannot remove folders the installs read.
    m_bIsBusy = selected > 0;
    // Row and record are matched by position alone. Both lists must keep the same order, and the
    // record list must be at least as long as the row list.
    for (int index = 0; index < m_deviceUpdateList.size(); ++index) {
        if (m_deviceInfoList[index].bIsSelected) {
            m_deviceUpdateList[index]->startUpdate(
                m_qsUnzipZraFolderPath, m_qsUnzipZraFwFolderPath, m_qsUnzipRunFolderPath,
                m_qsUnzipRunFwFolderPath, m_qsUnzipKestroOneFwFolderPath, m_qsZraNewVersion,
                m_qsRunNewVersion, selected >= kManyDevices);
        }
    }
}

// Collects one report per started row and draws the result page when the last is in. The count is
// compared for equality, so each selected device has to report exactly once. An index past the end
// of the list is logged and not counted.
void MainWindow::slot_UpdateResultState(int state, uint deviceIndex) {
    if (deviceIndex >= static_cast<uint>(m_deviceInfoList.size())) {
        qCDebug(mendorUiLog, "slot_UpdateResultState : deviceIndex = %u, list_size = %d, over size",
                deviceIndex, static_cast<int>(m_deviceInfoList.size()));
        return;
    }
    const KestroDeviceInfoTag& device = m_deviceInfoList[static_cast<qsizetype>(deviceIndex)];
    switch (state) {
        case UPDATE_RESULT_INSTALLED:
            ++m_successCount;
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            break;
        case UPDATE_RESULT_UP_TO_DATE:
            ++m_upToDateCount;
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            break;
        // Counts as both a success and up to date, so such a report alone does not keep the run
        // from ending on the page that says everything is current.
        case UPDATE_RESULT_NOT_SELECTED:
            ++m_successCount;
            ++m_upToDateCount;
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            break;
        // Every state not named above is a failure, and a single one decides the final page. The
        // LED is set to normal first and to error second, so error is the state it is left with.
        default:
            ++m_failedCount;
            m_bIsAllUpdateOk = false;
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            _setKestroLedState(device, KESTRO_LED_ERROR);
            break;
    }
    ++m_doneCount;
    if (m_doneCount != m_selectedCount) {
        return;
    }
    // This test must come first: when all devices are current, m_bIsAllUpdateOk is true as well
    // and the plain success page would win. With three selected, two current and one installed, 2
    // differs from 3 and the success page is drawn.
    if (m_upToDateCount == m_selectedCount) {
        drawAllIsNewUIPage();
    } else if (m_bIsAllUpdateOk) {
        drawInstallSuccessUIPage();
    } else {
        drawInstallFailedUIPage();
    }
    m_bIsBusy = false;
}

// Covers the widgets of the download, unpack and install pages together, because a result page can
// follow any of them.
void MainWindow::_hideRunWidgets() {
    m_pWarningLabel->hide();
    m_pSpacer1->hide();
    m_pSpacer2->hide();
    m_pDownloadingLabel->hide();
    m_pBusyMovie->stop();
    m_pBusyMovieLabel->hide();
    m_pProgressRow->hide();
    m_DownloadProgressBar->hide();
}

// The one place that builds a result page. allCurrent only picks the text of a success; on failure
// it has no effect.
void MainWindow::_showResultPage(bool allCurrent, bool success) {
    _hideRunWidgets();
    if (success) {
        m_pResultIconLabel->setPixmap(QPixmap(QStringLiteral(":/images/icon_ok.png")));
        m_pResultTextLabel->setText(CLanguageString::getMultiStr(
            allCurrent ? CLanguageString::TEXT_STR_ID_ALL_IS_NEW
                       : CLanguageString::TEXT_STR_ID_INSTALL_SUCCESS));
        m_pResultRow->show();
        // The label named for failures is used on success too, where it carries the request to
        // unplug the devices. That is why it is shown below for both outcomes.
        m_pFailureTextLabel->setText(
            CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UNPLUG_ALL_KESTRO));
    } else {
        m_pFailureIconLabel->show();
        m_pFailureTextLabel->setText(
            CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_INSTALL_FAILED));
    }
    m_pFailureTextLabel->show();
    m_pScanButton->show();
    // Undoes the hiding done by the unpack and install pages; without it the user would have no
    // close button after the run.
    m_pCloseButton->show();
}

void MainWindow::drawAllIsNewUIPage() {
    _showResultPage(true, true);
}

void MainWindow::drawInstallSuccessUIPage() {
    _showResultPage(false, true);
}

// Also the end of a failed download or a failed unpacking, not just of a failed install.
void MainWindow::drawInstallFailedUIPage() {
    _showResultPage(false, false);
}
