// The start page, the scan of the connected dongles and the device list with its selection.
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "core/zra_setting_database.h"
#include "device_identity_api.h"
#include "device_update.h"
#include "language_string.h"
#include "main_window.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "tool_window_look.h"

namespace {

constexpr int kStartPageHeight = 200;
constexpr int kListPageBaseHeight = 250;
constexpr int kListPageFullHeight = 635;
constexpr int kScanDelayMs = 200;
constexpr int kHeaderBlockHeight = 177;
constexpr char kRowsAreaStyle[] = "background-color: transparent;border: 0px;";
constexpr char kRowsScrollBarStyle[] =
    "QScrollBar:vertical {border: 1px solid #3E8490;background: #3D838E;width: 18px;margin: 12px "
    "0 12px 0;}QScrollBar::handle:vertical {background: white;min-height: 4px;border: 2px solid "
    "#3D838E;}QScrollBar::add-line:vertical {border: 1px solid #3D838E;background: "
    "#3D838E;height: 12px;subcontrol-position: bottom;subcontrol-origin: "
    "margin;}QScrollBar::sub-line:vertical {border: 1px solid #3D838E;background: "
    "#3D838E;height: 12px;subcontrol-position: top;subcontrol-origin: "
    "margin;}QScrollBar::up-arrow:vertical{border: 0px;width: 12px;height: 8px;image: "
    "url(:/images/scrollbar_up_arrow.png);background: #3D838E;}QScrollBar::down-arrow:vertical "
    "{border: 0px;width: 12px;height: 8px;image: "
    "url(:/images/scrollbar_down_arrow.png);background: "
    "#3D838E;}QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}";

// The window height of the device list with `count` devices.
int listPageHeight(int count) {
    // An empty list gets the height of the start page. Above kVisibleDeviceRows the height stops
    // growing at kListPageFullHeight, because the rows scroll from there on.
    if (count == 0) {
        return kStartPageHeight;
    }
    return count > kVisibleDeviceRows ? kListPageFullHeight
                                      : count * kDeviceRowHeight + kListPageBaseHeight;
}

// A widget with contents margins 11 around a vertical layout with the given margins.
QWidget* makePageContainer(QWidget* parent, const QMargins& layoutMargins, QVBoxLayout*& layout) {
    // The container belongs to parent, and its layout is handed back through the reference for the
    // caller to fill. The contents margins add to layoutMargins: a left margin of 10 puts the
    // content 21 pixels in.
    auto* const container = new QWidget(parent);
    container->setContentsMargins(11, 11, 11, 11);
    layout = new QVBoxLayout(container);
    layout->setContentsMargins(layoutMargins);
    return container;
}

// A page container holding `widgets` centred, one below the other.
QWidget* makeCentredPage(QWidget* parent, const QMargins& layoutMargins,
                         std::initializer_list<QWidget*> widgets) {
    QVBoxLayout* layout = nullptr;
    QWidget* const container = makePageContainer(parent, layoutMargins, layout);
    for (QWidget* widget : widgets) {
        // addWidget also gives the widget a new parent. A widget that already sits in another page
        // moves to this one.
        layout->addWidget(widget, 0, Qt::AlignCenter);
    }
    return container;
}

}  // namespace

// Draws the start page, which has to happen before the first scan: _rescan hides m_pStartContainer
// without a null test.
void MainWindow::drawStartScanUIPage() {
    m_page = 0;
    ProduceBackgroundImage(kToolWindowWidth, kStartPageHeight, true);
    if (m_pStartContainer == nullptr) {
        m_pStartContainer = makeCentredPage(m_pCentralWidget, QMargins(10, 5, 10, 5),
                                            {m_pStartTitleLabel, m_pPlugInLabel, m_pScanButton});
        m_pMainLayout->addWidget(m_pStartContainer);
    }
    m_pLogoButton->show();
    m_pStartTitleLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO));
    m_pStartTitleLabel->show();
    m_pCloseButton->show();
    m_pPlugInLabel->show();
    m_pScanButton->show();
    m_pStartContainer->show();
    m_pLogoButton->raise();
    m_pCloseButton->raise();
}

void MainWindow::slot_ScanButton() {
    _rescan();
}

// A new scan reads the passwords from the devices again and clears bIsLockSettingDone, so the list
// shown after a multi-lock starts afresh. Back from a failed one does the same.
void MainWindow::slot_MultiSettingLockSuccessOkButtonClicked() {
    _rescan();
}

void MainWindow::slot_MultiSettingLockFailedBackButtonClicked() {
    _rescan();
}

// Common way into a scan from the start page, the list and the lock results. The list container is
// built by drawDeviceListUIPage, so it is still null during the first scan.
void MainWindow::_rescan() {
    m_pStartContainer->hide();
    if (m_pListContainer != nullptr) {
        m_pListContainer->hide();
    }
    drawScanningUIPage();
    // The scan runs on this thread and blocks it. The delay lets the event loop paint the scanning
    // page first.
    QTimer::singleShot(kScanDelayMs, this, &MainWindow::slot_scanKestroDevice);
}

// Puts up the waiting page. The logo and close buttons are hidden until drawDeviceListUIPage shows
// them again, and the movie runs until slot_scanKestroDevice stops it.
void MainWindow::drawScanningUIPage() {
    ProduceBackgroundImage(kToolWindowWidth, kStartPageHeight, true);
    if (m_pScanningContainer == nullptr) {
        // The start page's title serves this page too; the list page always follows this one,
        // so the start page is never drawn again without it.
        m_pScanningContainer =
            makeCentredPage(m_pCentralWidget, QMargins(10, 5, 10, 35),
                            {m_pStartTitleLabel, m_pScanningLabel, m_pScanningMovieLabel});
        m_pMainLayout->addWidget(m_pScanningContainer);
    }
    m_pLogoButton->hide();
    m_pStartTitleLabel->show();
    m_pCloseButton->hide();
    m_pScanningLabel->show();
    m_pScanningMovie->start();
    m_pScanningMovieLabel->show();
    m_pScanningContainer->show();
}

// Rebuilds m_deviceInfoList from the connected devices. Old rows and databases go first, then
// disks and KestroOne devices are gathered in one list, each is judged by its type, and those kept
// start as selected. The list page is drawn at the end even when nothing was found.
void MainWindow::slot_scanKestroDevice() {
    _clearDeviceList();
    // The databases must be removed while the entries that hold them still exist; clearing the
    // list first would lose the way to them.
    for (KestroDeviceInfoTag& device : m_deviceInfoList) {
        removeUsbDb(device.database);
    }
    m_deviceInfoList.clear();

    CSystemUtil* const util = CSystemUtil::getInstance();
    QList<KestroDeviceInfoTag> found = CDeviceIdentityApi::getInstance()->getUsbDiskDeviceList();
    for (KestroDeviceInfoTag& device : found) {
        device.diskPath = QStringLiteral("%1:\\").arg(QChar::fromLatin1(device.driveLetter));
        qCDebug(mendorUiLog, "path = %s", qPrintable(device.diskPath));
        device.type = kestroDeviceTypeOf(device.vid, device.pid);
        util->hideWindowsFile(QStringLiteral("%1%2")
                                  .arg(device.diskPath, QStringLiteral(".Configure"))
                                  .replace(QLatin1Char('/'), QLatin1Char('\\')));
    }
    // These devices are found by a search of their own and do not pass the vid and pid lookup
    // above, so their type is set by hand.
    for (KestroDeviceInfoTag device : _searchKestroOneDevice()) {
        device.type = KestroDeviceType::KestroOne;
        found.append(device);
    }

    for (KestroDeviceInfoTag& device : found) {
        bool kept = false;
        switch (device.type) {
            case KestroDeviceType::USB:
                // This type is kept without a read or an LED call.
                kept = true;
                break;
            case KestroDeviceType::Kestro:
                // The result of the first LED call is ignored; the second one decides whether the
                // device is kept.
                _setKestroLedState(device, KESTRO_LED_NORMAL);
                kept = _setKestroLedState(device, KESTRO_LED_SELECTED);
                break;
            case KestroDeviceType::KestroWW:
            case KestroDeviceType::KestroEMEA:
            case KestroDeviceType::KestroLA:
            case KestroDeviceType::KestroOne:
                // The chain stops at the first failure: model and version, then password, then the
                // LED. The comma expression runs the normal LED state for its effect and yields
                // true, so that its result cannot drop the device.
                kept = _getKestroModelAndVersion(device) && _getKestroPassword(device) &&
                       (_setKestroLedState(device, KESTRO_LED_NORMAL), true) &&
                       _setKestroLedState(device, KESTRO_LED_SELECTED);
                if (device.type == KestroDeviceType::KestroOne) {
                    device.driveLetter = 'A';
                }
                break;
        }
        if (!kept) {
            qCDebug(mendorUiLog, "slot_scanKestroDevice - delete");
            // A dropped device does not reach m_deviceInfoList, where the next scan would find its
            // database, so the database is removed now.
            removeUsbDb(device.database);
            continue;
        }
        // Kept devices start selected, which matches the ticked select-all box that
        // drawDeviceListUIPage sets for a new scan.
        device.bIsSelected = true;
        device.bIsLockSettingDone = false;
        qCDebug(mendorUiLog, "slot_scanKestroDevice - add");
        qCDebug(mendorUiLog) << "info.database.isOpen()"
                             << (device.database && device.database->isOpen());
        m_deviceInfoList.append(device);
    }

    m_pScanningContainer->hide();
    m_pScanningMovie->stop();
    drawDeviceListUIPage(true);
}

// Draws the list in one of two ways. After a scan the rows are made anew from m_deviceInfoList;
// otherwise the existing rows get the current selection and password, which is how the lock flows
// come back here without a scan. The page is built on the first call and afterwards shown or
// hidden in parts.
void MainWindow::drawDeviceListUIPage(bool bIsNewScan) {
    const int count = static_cast<int>(m_deviceInfoList.size());
    m_page = 1;
    if (bIsNewScan) {
        _clearDeviceList();
        if (count == 0) {
            m_pScanButton->setFocus();
        } else {
            m_pUpgradeButton->setFocus();
        }
    }
    ProduceBackgroundImage(kToolWindowWidth, listPageHeight(count), true);
    m_pOkButton->hide();
    m_pBackButton->hide();
    m_pRetryButton->hide();
    m_pLogoButton->show();
    m_pCloseButton->show();
    m_pFoundLabel->setText(
        CLanguageString::getMultiStr(count < 2 ? CLanguageString::TEXT_STR_ID_FIND_DEVICE
                                               : CLanguageString::TEXT_STR_ID_FIND_MULTI_DEVICE)
            .arg(count));

    // Built once, on the first call. drawMultiSettingLockResultUIPage and _setRowsAreaHeight use
    // the widgets made here without a null test, so they have to run afterwards.
    if (m_pListContainer == nullptr) {
        QVBoxLayout* listLayout = nullptr;
        m_pListContainer = makePageContainer(m_pCentralWidget, QMargins(0, 0, 0, 0), listLayout);
        listLayout->setSpacing(0);

        m_pHeaderBlock = new QWidget(m_pListContainer);
        m_pHeaderBlock->setFixedHeight(kHeaderBlockHeight);
        m_pHeaderBlock->setContentsMargins(0, 0, 0, 0);
        m_pHeaderLayout = new QVBoxLayout(m_pHeaderBlock);
        m_pHeaderLayout->addWidget(m_pListTitleLabel, 0, Qt::AlignTop | Qt::AlignHCenter);
        // Top to bottom order of the header. The list and the lock result share this column and
        // show different parts of it; the layout gives hidden widgets no room.
        QWidget* const headerWidgets[] = {
            m_pFoundLabel,       m_pDownloadingLabel, m_pSpacer1,           m_pWarningLabel,
            m_pSpacer2,          m_pResultRow,        m_pFailureIconLabel,  m_pBusyMovieLabel,
            m_pFailureTextLabel, m_pProgressRow,      m_DownloadProgressBar};
        for (QWidget* single : headerWidgets) {
            m_pHeaderLayout->addWidget(single, 0, Qt::AlignCenter);
        }
        auto* const buttonRow = new QHBoxLayout;
        for (QPushButton* button :
             {m_pScanButton, m_pUpgradeButton, m_pOkButton, m_pBackButton, m_pRetryButton}) {
            buttonRow->addWidget(button);
        }
        m_pHeaderLayout->addLayout(buttonRow);
        m_pHeaderLayout->setAlignment(buttonRow, Qt::AlignBottom | Qt::AlignHCenter);
        listLayout->addWidget(m_pHeaderBlock);

        m_pSeparatorBlock = new QWidget(m_pListContainer);
        m_pSeparatorBlock->setFixedHeight(5);
        m_pSeparatorBlock->setContentsMargins(0, 0, 0, 0);
        auto* const separatorLayout = new QVBoxLayout(m_pSeparatorBlock);
        separatorLayout->setContentsMargins(10, 0, 10, 0);
        separatorLayout->setSpacing(0);
        separatorLayout->addWidget(m_pSeparator);
        listLayout->addWidget(m_pSeparatorBlock);

        m_pSelectBar = new QWidget(m_pListContainer);
        m_pSelectBar->setFixedSize(kToolWindowWidth, 30);
        m_pSelectBar->setContentsMargins(0, 0, 0, 0);
        auto* const barLayout = new QHBoxLayout(m_pSelectBar);
        barLayout->setContentsMargins(10, 0, 10, 0);
        barLayout->addWidget(m_pSelectAllCheckBox, 0, Qt::AlignVCenter);
        barLayout->addWidget(m_pSelectAllLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
        barLayout->addWidget(m_pSelectedCountLabel, 0, Qt::AlignCenter);
        // The button and its placeholder sit side by side, and _showMultiLockButton shows one of
        // the two, so the end of the bar is filled whether or not the multi-lock is offered.
        barLayout->addWidget(m_pMultiLockButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        barLayout->addWidget(m_pMultiLockPlaceholder, 0, Qt::AlignRight | Qt::AlignVCenter);
        barLayout->addWidget(m_pLockColumnSpacer, 0, Qt::AlignVCenter);
        m_pLockColumnSpacer->show();
        listLayout->addWidget(m_pSelectBar);

        m_pRowsArea = new QScrollArea(m_pListContainer);
        m_pRowsArea->setFixedWidth(468);
        m_pRowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pRowsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pRowsArea->setStyleSheet(QLatin1String(kRowsAreaStyle));
        m_pRowsArea->verticalScrollBar()->setStyleSheet(QLatin1String(kRowsScrollBarStyle));
        // Made without a parent, because setWidget below hands it to the scroll area, which then
        // owns it. The area does not resize it by itself, so _setRowsAreaHeight has to.
        m_pRowsWidget = new QWidget;
        m_pRowsLayout = new QVBoxLayout(m_pRowsWidget);
        m_pRowsLayout->setContentsMargins(0, 0, 0, 0);
        m_pRowsLayout->setSpacing(0);
        m_pRowsArea->setWidget(m_pRowsWidget);
        listLayout->addWidget(m_pRowsArea);
        m_pMainLayout->addWidget(m_pListContainer);
    }

    m_pFoundLabel->show();
    m_pListTitleLabel->setText(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO));
    m_pListTitleLabel->show();
    _hideRunWidgets();
    m_pResultRow->hide();
    m_pFailureIconLabel->hide();
    m_pFailureTextLabel->hide();

    // With nothing found the page shrinks to its header with the Scan button; the parts for rows
    // and selection are hidden. m_bIsAllSelected is false, as there is nothing to be selected.
    if (count == 0) {
        m_bIsAllSelected = false;
        m_pUpgradeButton->hide();
        m_pSeparator->hide();
        m_pScanButton->show();
        _showMultiLockButton(false);
        m_pRowsWidget->resize(0, 0);
        m_pSeparatorBlock->hide();
        m_pSelectBar->hide();
        m_pRowsWidget->hide();
        m_pRowsArea->hide();
    } else {
        m_pScanButton->show();
        m_pUpgradeButton->show();
        m_pSeparator->show();
        if (bIsNewScan) {
            // Set before the box is ticked below. slot_DeviceSelectAllCheckBoxStateChanged then
            // sees the flag and the box agree and leaves the devices alone.
            m_bIsAllSelected = true;
            for (int index = 0; index < count; ++index) {
                const KestroDeviceInfoTag& device = m_deviceInfoList[index];
                // The index passed here is the one the row's slots use on m_deviceInfoList, so
                // rows must be made and appended in list order. The rows widget is the parent;
                // _clearDeviceList deletes the row.
                auto* const row = new CDeviceUpdate(
                    static_cast<uint32_t>(index), device.driveLetter, device.vid, device.pid,
                    device.type, device.serialNumber, device.devicePath, m_qsFontFamily,
                    device.bIsSelected, device.password, m_pRowsWidget);
                connect(row, &CDeviceUpdate::sigUpdateResultState, this,
                        &MainWindow::slot_UpdateResultState);
                connect(row, &CDeviceUpdate::sigUpdateDeviceSelectState, this,
                        &MainWindow::slot_UpdateDeviceSelectState);
                connect(row, &CDeviceUpdate::sigUpdateDeviceLockButtonClicked, this,
                        &MainWindow::slot_UpdateDeviceLockButtonClicked);
                m_pRowsLayout->addWidget(row);
                row->showRow();
                m_deviceUpdateList.append(row);
            }
            m_pSelectAllCheckBox->setChecked(true);
            m_pSelectAllCheckBox->show();
            m_pSelectAllLabel->show();
        } else {
            // Both lists must have the same length and order here: row 2 takes its state from
            // device 2.
            for (int index = 0; index < m_deviceUpdateList.size(); ++index) {
                m_deviceUpdateList[index]->updateDeviceState(m_deviceInfoList[index].bIsSelected,
                                                             m_deviceInfoList[index].password);
            }
        }
        const int selected = _selectedCount();
        _showSelectedDeviceCount(static_cast<uint32_t>(selected));
        // A new scan selects every row: Upgrade must not stay greyed from a cleared selection.
        m_pUpgradeButton->setEnabled(selected > 0);
        // The multi-lock needs two lockable devices; one alone has the lock button of its row.
        // With three devices selected but one lockable, the placeholder is shown.
        _showMultiLockButton(_selectedLockableCount() >= 2);
        _setRowsAreaHeight(count);
        m_pSeparatorBlock->show();
        m_pSelectBar->show();
        m_pRowsArea->show();
        m_pRowsWidget->show();
    }
    m_pHeaderLayout->setContentsMargins(0, 17, 0, 11);
    m_pHeaderBlock->show();
    m_pListContainer->show();
    m_pMainLayout->update();
    m_pLogoButton->raise();
    m_pCloseButton->raise();
}

// The inner widget gets the full height of its rows. Beyond kVisibleDeviceRows the scroll area
// stops growing at kDeviceRowsScrollHeight and the remaining rows are reached by scrolling.
void MainWindow::_setRowsAreaHeight(int rowCount) {
    m_pRowsWidget->resize(kToolWindowWidth, rowCount * kDeviceRowHeight);
    m_pRowsArea->setFixedHeight(rowCount > kVisibleDeviceRows ? kDeviceRowsScrollHeight
                                                              : rowCount * kDeviceRowHeight);
}

int MainWindow::_selectedCount() const {
    return static_cast<int>(std::count_if(m_deviceInfoList.begin(), m_deviceInfoList.end(),
                                          [](const auto& device) { return device.bIsSelected; }));
}

int MainWindow::_selectedLockableCount() const {
    CSystemUtil* const util = CSystemUtil::getInstance();
    return static_cast<int>(
        std::count_if(m_deviceInfoList.begin(), m_deviceInfoList.end(), [util](const auto& device) {
            return device.bIsSelected && util->isLockableDeviceType(device.type);
        }));
}

void MainWindow::_showSelectedDeviceCount(uint32_t count) {
    m_pSelectedCountLabel->setText(
        CLanguageString::getMultiStr(count < 2 ? CLanguageString::TEXT_STR_ID_SELECT_DEVICE
                                               : CLanguageString::TEXT_STR_ID_SELECT_MULTI_DEVICE)
            .arg(count));
    m_pSelectedCountLabel->show();
}

// Removes the rows but leaves m_deviceInfoList alone. The rows are deleted at once rather than
// through the event loop, so this must not be called from a slot that one of their signals is
// running. Before the first list page there are no rows, and m_pRowsLayout, not yet made, is not
// touched.
void MainWindow::_clearDeviceList() {
    for (CDeviceUpdate* row : std::as_const(m_deviceUpdateList)) {
        m_pRowsLayout->removeWidget(row);
        disconnect(row, &CDeviceUpdate::sigUpdateResultState, this,
                   &MainWindow::slot_UpdateResultState);
        disconnect(row, &CDeviceUpdate::sigUpdateDeviceSelectState, this,
                   &MainWindow::slot_UpdateDeviceSelectState);
        disconnect(row, &CDeviceUpdate::sigUpdateDeviceLockButtonClicked, this,
                   &MainWindow::slot_UpdateDeviceLockButtonClicked);
        delete row;
    }
    m_deviceUpdateList.clear();
}

void MainWindow::_showMultiLockButton(bool show) {
    m_pMultiLockButton->setVisible(show);
    m_pMultiLockPlaceholder->setVisible(!show);
}

// Acts just when the box and m_bIsAllSelected disagree, as after a click by the user. Where the
// code sets the box it changes the flag first, so neither branch matches. Example: three devices
// are selected and one row is cleared; the flag and the box go to false and the other two stay
// selected.
void MainWindow::slot_DeviceSelectAllCheckBoxStateChanged(int state) {
    qCDebug(mendorUiLog, "slot_DeviceSelectAllCheckBoxStateChanged: >>>>>>");
    if (m_bIsAllSelected && state == Qt::Unchecked) {
        qCDebug(mendorUiLog, "slot_DeviceSelectAllCheckBoxStateChanged: true -> false");
        m_bIsAllSelected = false;
        for (int index = 0; index < m_deviceInfoList.size(); ++index) {
            KestroDeviceInfoTag& device = m_deviceInfoList[index];
            if (device.bIsSelected) {
                device.bIsSelected = false;
                m_deviceUpdateList[index]->setSelected(false);
            }
            _setKestroLedState(device, KESTRO_LED_NORMAL);
        }
        _showSelectedDeviceCount(0);
        m_pUpgradeButton->setEnabled(false);
        _showMultiLockButton(false);
    } else if (!m_bIsAllSelected && state == Qt::Checked) {
        qCDebug(mendorUiLog, "slot_DeviceSelectAllCheckBoxStateChanged: false -> true");
        m_bIsAllSelected = true;
        for (int index = 0; index < m_deviceInfoList.size(); ++index) {
            KestroDeviceInfoTag& device = m_deviceInfoList[index];
            if (!device.bIsSelected) {
                device.bIsSelected = true;
                m_deviceUpdateList[index]->setSelected(true);
            }
            _setKestroLedState(device, KESTRO_LED_NORMAL);
            _setKestroLedState(device, KESTRO_LED_SELECTED);
        }
        _showSelectedDeviceCount(static_cast<uint32_t>(m_deviceInfoList.size()));
        m_pUpgradeButton->setEnabled(true);
        _showMultiLockButton(_selectedLockableCount() > 1);
    }
}

// Takes over a click in one row: list entry first, then the LED, then the counts, which read the
// list entry. The select-all box, the Upgrade button and the multi-lock button follow from the new
// counts.
void MainWindow::slot_UpdateDeviceSelectState(uint deviceIndex, bool bIsSelected) {
    if (deviceIndex >= static_cast<uint>(m_deviceInfoList.size())) {
        qCDebug(mendorUiLog,
                "slot_UpdateDeviceSelectState : deviceIndex = %d, list_size = %d, over size",
                static_cast<int>(deviceIndex), static_cast<int>(m_deviceInfoList.size()));
        return;
    }
    KestroDeviceInfoTag& device = m_deviceInfoList[static_cast<qsizetype>(deviceIndex)];
    device.bIsSelected = bIsSelected;
    _setKestroLedState(device, KESTRO_LED_NORMAL);
    if (bIsSelected) {
        _setKestroLedState(device, KESTRO_LED_SELECTED);
    }
    const int selected = _selectedCount();
    const bool everySelected = selected == m_deviceInfoList.size();
    if (everySelected != m_bIsAllSelected) {
        // Flag before box, because setChecked can run the box's slot at once. With 3 of 3 selected
        // and one cleared, selected is 2 and both go to false.
        m_bIsAllSelected = everySelected;
        // The window sets the box: its slot finds nothing to do for this combination.
        m_pSelectAllCheckBox->setChecked(everySelected);
    }
    _showSelectedDeviceCount(static_cast<uint32_t>(selected));
    m_pUpgradeButton->setEnabled(selected > 0);
    _showMultiLockButton(_selectedLockableCount() >= 2);
}
