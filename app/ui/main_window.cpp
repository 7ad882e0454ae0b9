/*
 * Sets the main window up and handles what concerns it as a whole: signal connections, background,
 * hiding of pages, closing and dragging. The constructor connects the three handlers first, then
 * builds and draws the download page, and only then queues the update check whose result starts
 * the page flow. From there on the slots choose the pages. The close lock is shared state: while
 * it is set, attempts to close the window are ignored.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/kestro_handler.h"
#include "core/kestro_lib_api.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "ui/info_bubble.h"
#include "ui/manual_setting_widget.h"
#include "ui/password_protection_widget.h"
#include "ui/wifi_connecting_widget.h"
#include "ui/write_connect_info_widget.h"
#include "update/zra_update_handler.h"

MainWindow::MainWindow(QWidget* parent, char** argv, int argc) : QMainWindow(parent) {
    for (int i = 0; i < argc; ++i) {
        m_keptArguments << QString::fromLocal8Bit(argv[i]);
    }
    qCDebug(tarpexUiLog, "MainWindow::MainWindow()");

    CKestroLibApi* const libApi = CKestroLibApi::getInstance();
    m_languageId = libApi->getSystemLanguageID();
    libApi->intallTranslator(m_languageId, m_translator);
    // Installed before initialComponent() builds the pages, so that texts translated during their
    // construction can already use it.
    QCoreApplication::installTranslator(&m_translator);

    setCentralWidget(new QWidget(this));
    setWindowFlags(kFramelessWindowFlags);
    setAttribute(Qt::WA_TranslucentBackground);
    // The window filters its own events, so eventFilter() sees a close before closeEvent() does.
    installEventFilter(this);

    // The handler's signals are connected before its settings are requested, so an answer sent at
    // once still reaches its slot.
    _connectWifiHandler();
    CWifiKestroHandler::getInstance()->getKestroZiveSettings();
    // Has to be set before the update check is queued at the end of the constructor.
    CZRAUpdateHandler::getInstance()->setIsTestMode(CZRASetting::getInstance()->getIsTestMode());
    _connectUpdater();
    _connectButtonHandler();

    // Only prepared here; slot_InstallFileResult() starts it once the installation has succeeded.
    m_closeTimer = new QTimer(this);
    connect(m_closeTimer, &QTimer::timeout, this, &MainWindow::slot_InstallSuccessToCloseTimeout);

    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    setPalette(palette);
    m_fontFamily = CSystemUtil::getInstance()->findBestFont();
    setStyleSheet(commonStyleSheet(m_fontFamily));

    // Must come before the first page is drawn, because hideAllWidget() uses the download and
    // pairing-failed widgets without a null check. Centring follows the drawing, which gives the
    // window its size.
    initialComponent();
    drawDownloadingUIPage();
    centreOnDesktop(*this);

    CZRAUpdateHandler::getInstance()->setUpdateActive(ZraUpdateCheck);
    CSystemUtil::getInstance()->createZraRunFlag();
    libApi->setPowerState(true);
}

// Defined here because deleting the unique_ptr's InfoBubble needs the complete type, which the
// header only declares.
MainWindow::~MainWindow() = default;

// With this window as receiver, Qt runs the slots in the window's thread even for a signal emitted
// from another one, and drops the connections when the window is destroyed.
void MainWindow::_connectWifiHandler() {
    CWifiKestroHandler* const handler = CWifiKestroHandler::getInstance();
    connect(handler, &CWifiKestroHandler::sigKestroZiveSettings, this,
            &MainWindow::slot_KestroZiveSettings);
    connect(handler, &CWifiKestroHandler::sigKestroZiveConnectResult, this,
            &MainWindow::slot_KestroZiveConnectResult);
    connect(handler, &CWifiKestroHandler::sigPutWifiApSSIDSpotList, this,
            &MainWindow::slot_PutWifiApSSIDSpotList);
    connect(handler, &CWifiKestroHandler::sigKesroZiveNoDriver, this,
            &MainWindow::slot_KesroZiveNoDriver);
    connect(handler, &CWifiKestroHandler::sigNotifyConnectToKestroDevice, this,
            &MainWindow::slot_NotifyConnectToKestroDevice);
}

void MainWindow::_connectUpdater() {
    CZRAUpdateHandler* const updater = CZRAUpdateHandler::getInstance();
    connect(updater, &CZRAUpdateHandler::sigUpdateCheckNewVersionResult, this,
            &MainWindow::slot_UpdateCheckNewVersionResult);
    connect(updater, &CZRAUpdateHandler::sigUpdateNewVersionDownloadProgress, this,
            &MainWindow::slot_UpdateNewVersionDownloadProgress);
    connect(updater, &CZRAUpdateHandler::sigUpdateDownloadUpdateResult, this,
            &MainWindow::slot_UpdateDownloadUpdateResult);
    connect(updater, &CZRAUpdateHandler::sigInstallFileResult, this,
            &MainWindow::slot_InstallFileResult);
    connect(updater, &CZRAUpdateHandler::sigSaveFileProgress, this,
            &MainWindow::slot_SaveFileProgress);
}

void MainWindow::_connectButtonHandler() {
    CKestroHandler* const handler = CKestroHandler::getInstance();
    connect(handler, &CKestroHandler::sigKestroPlugIn, this, &MainWindow::slot_KestroPlugIn);
    connect(handler, &CKestroHandler::sigKestroPlugOut, this, &MainWindow::slot_KestroPlugOut);
    connect(handler, &CKestroHandler::sigKestroKey, this, &MainWindow::slot_KestroKey);
    connect(handler, &CKestroHandler::sigKestroZiveUnlockBtn, this,
            &MainWindow::slot_KestroZiveUnlockBtn);
    connect(handler, &CKestroHandler::sigKestroZiveFailed, this,
            &MainWindow::slot_KestroZiveFailed);
}

// The background keeps the window's vertical centre, within the screen.
void MainWindow::ProduceBackgroundImage(int width, int height) {
    // Half of the height difference goes to each side: a window at y = 300 that grows from 200 to
    // 240 moves to 280. The checks below then shift it if it would cross the bottom or top edge of
    // the screen.
    int y = this->y() + (this->height() - height) / 2;
    if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
        const int screenHeight = screen->geometry().height();
        if (y + height > screenHeight) {
            y = screenHeight - height;
        } else if (y < 0) {
            y = 0;
        }
    }
    move(x(), y);
    paintWindowBackground(*this, width, height);
}

// Resets the page flags as well as hiding widgets, so code that needs one of these flags for its
// new page must set it after this call.
void MainWindow::hideAllWidget() {
    m_closeLock = false;
    m_scanPending = false;
    m_passwordPageShown = false;
    m_downloadCloseButton->hide();
    m_infoButton->hide();
    if (m_infoBubble) {
        m_infoBubble->hide();
    }
    m_downloadContainer->hide();
    m_pairingFailedContainer->hide();
    if (m_connectingWidget != nullptr) {
        m_connectingWidget->hide();
    }
    // These pages stay null until they are first drawn. The casts give the list's elements one
    // common type.
    for (QWidget* const page :
         {static_cast<QWidget*>(m_scanScrollArea), static_cast<QWidget*>(m_writeConnectInfoWidget),
          static_cast<QWidget*>(m_manualSettingWidget), static_cast<QWidget*>(m_passwordWidget),
          static_cast<QWidget*>(m_noDriverWidget)}) {
        if (page != nullptr && page->isVisible()) {
            page->hide();
        }
    }
    m_mainLayout->update();
}

// A locked close is ignored and consumed here, so closeEvent() never sees it. An unlocked one
// first takes back the power state requested in the constructor and then goes on to normal
// handling.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Close) {
        if (m_closeLock) {
            qCWarning(tarpexUiLog, "eventFilter - QEvent::Close - ignore\n");
            event->ignore();
            return true;
        }
        CKestroLibApi::getInstance()->setPowerState(false);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Repeats the filter's test, so the lock also holds for a close event that reaches this
    // handler without passing the filter.
    if (m_closeLock) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// A frameless window has no title bar to drag, so the press, move and release handlers feed
// m_dragging, which moves the window.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    m_dragging.press(*event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) {
    m_dragging.release();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    m_dragging.move(*this, *event);
}
