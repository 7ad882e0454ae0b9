// The main window's pages: the built-in download and pairing-failed pages, created at
// construction, the setup pages, created on their first draw, and the drawing of each.
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/tarpex_log_categories.h"
#include "ui/info_bubble.h"
#include "ui/main_window.h"
#include "ui/manual_setting_widget.h"
#include "ui/password_protection_widget.h"
#include "ui/scan_ssid_list_widget.h"
#include "ui/wifi_connecting_widget.h"
#include "ui/write_connect_info_widget.h"

namespace {

// Height passed to ProduceBackgroundImage for the download, pairing, connecting, password and
// no-driver pages. The scan list uses kScanPageHeight, while the manual setting and write-info
// pages supply heights of their own.
constexpr int kPageHeight = 200;
constexpr int kScanPageHeight = 500;
constexpr int kTextWidth = 440;

// The explicit hide() matters: Qt shows a container's children along with it unless they were
// hidden by hand. Each label made here therefore stays out of sight until a draw method calls
// show() on it.
QLabel* makeLabel(const QString& content, const char* style, QWidget* parent) {
    auto* const label = new QLabel(content, parent);
    label->setStyleSheet(QLatin1String(style));
    label->hide();
    return label;
}

// The fixed width gives word wrapping a known line length, so a longer translation grows in height
// and not in width.
QLabel* makeWrappedLabel(const QString& content, const char* style, Qt::Alignment alignment,
                         QWidget* parent) {
    QLabel* const label = makeLabel(content, style, parent);
    label->setFixedWidth(kTextWidth);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeMarginButton(unsigned textId, QWidget* parent) {
    auto* const button = new QPushButton(uiText(textId), parent);
    button->setStyleSheet(QLatin1String(kButtonMarginStyle));
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    return button;
}

}  // namespace

// Has to run before any draw method, because they all use m_mainLayout and the setup pages add
// themselves to it on first draw. Every page sits in this one vertical layout, and a hidden widget
// takes no room there, so the page left visible gets the whole window.
void MainWindow::initialComponent() {
    m_mainLayout = new QVBoxLayout(centralWidget());
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    _createDownloadPage();
    _createPairingFailedPage();
}

void MainWindow::_createDownloadPage() {
    QWidget* const central = centralWidget();
    // A child of the central widget, not of the container, and in no layout: it floats over the
    // page. Hiding m_downloadContainer does not hide it, and since the container is created later
    // and stacks above it, the draw method has to raise it.
    m_downloadCloseButton = makeCloseIconButton(central);
    connect(m_downloadCloseButton, &QPushButton::clicked, this,
            &MainWindow::slot_DownloadExitButton);

    m_downloadContainer = new QWidget(central);
    m_downloadContainer->hide();
    // The model text is read once, here, and the draw methods for this page leave the label's text
    // alone. The pairing page differs: it asks for the model again on each draw.
    m_titleLabel = makeLabel(CKestroLibApi::getInstance()->getDeviceMoelString(),
                             "font: bold 19px;color: #FFFFFF;", m_downloadContainer);
    m_statusLabel = makeLabel(uiText(CLanguageString::TEXT_DOWNLOADING_PACKAGE),
                              "font: 14px;color: #FFFFFF;", m_downloadContainer);
    m_firstLineLabel = makeWrappedLabel(
        uiText(CLanguageString::TEXT_DOWNLOAD_INFO_1),
        "font: bold 17px;color: #FFFFFF;padding-top: 20px;padding-bottom: 0px;padding-right: "
        "0px;padding-left: 0px;",
        Qt::AlignCenter, m_downloadContainer);
    m_secondLineLabel = makeWrappedLabel(
        uiText(CLanguageString::TEXT_DOWNLOAD_INFO_2),
        "font: 12px;color: #FFFFFF;padding-top: 0px;padding-bottom: 20px;padding-right: "
        "0px;padding-left: 0px;",
        Qt::AlignCenter, m_downloadContainer);
    // Chinese and Japanese glyphs need a little room above the second line.
    if (m_languageId < 2 || m_languageId == 70) {
        m_secondLineLabel->setContentsMargins(0, 3, 0, 0);
    }
    // QLabel::setMovie does not take ownership, so the movie gets the window as its parent and is
    // deleted with it. It is not started here; _drawDownloadTypePage starts and stops it.
    m_busyMovie = new QMovie(QStringLiteral(":/images/slider.gif"), QByteArray(), this);
    m_busyLabel = new QLabel(m_downloadContainer);
    m_busyLabel->setMovie(m_busyMovie);
    m_busyLabel->hide();

    m_progressTextLabel = makeLabel(uiText(CLanguageString::TEXT_CURRENT_PROGRESS),
                                    "font: 14px;color: #FFFFFF;", m_downloadContainer);
    // The number has its own label so that it can change, and keep its own colour, without
    // touching the texts around it. The spaces inside the string are part of the gap to its
    // neighbours.
    m_progressValueLabel =
        makeLabel(QStringLiteral(" 0 "), "font: 14px;color: #8DBADC;", m_downloadContainer);
    m_progressPercentLabel =
        makeLabel(QStringLiteral("%"), "font: 14px;color: #FFFFFF;", m_downloadContainer);
    auto* const progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressTextLabel);
    progressRow->addWidget(m_progressValueLabel);
    progressRow->addWidget(m_progressPercentLabel);

    m_progressBar = new QProgressBar(m_downloadContainer);
    m_progressBar->setTextVisible(false);
    // A thousand steps allow tenths of a percent: a value of 455 fills 45.5 % of the bar. A caller
    // with a percentage has to multiply it by ten first.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->setFixedSize(kTextWidth, 20);
    m_progressBar->hide();

    m_downloadExitButton = makeMarginButton(CLanguageString::TEXT_EXIT, m_downloadContainer);
    connect(m_downloadExitButton, &QPushButton::clicked, this,
            &MainWindow::slot_DownloadExitButton);

    // This hint and the link below belong together. _drawDownloadTypePage hides both whichever
    // kind it draws, so they have to be shown again after a redraw if they are still wanted.
    m_tooLongLabel = makeWrappedLabel(
        uiText(CLanguageString::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1),
        "font: 13px;color: #FFFFFF;padding-top: 10px;padding-bottom: 0px;padding-right: "
        "0px;padding-left: 0px;margin-left: 0px;margin-right: 0px;margin-top: 0px;margin-bottom: "
        "0px;",
        Qt::AlignRight | Qt::AlignBottom, m_downloadContainer);
    m_changeToDeviceButton = new QPushButton(
        uiText(CLanguageString::TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2), m_downloadContainer);
    // Styled as an underlined text link: the transparent background and zero padding remove the
    // button look, and only the colour reacts to hover and press.
    m_changeToDeviceButton->setStyleSheet(QStringLiteral(
        "QPushButton{font: 13px;color: #FFFFFF;text-decoration: "
        "underline;background-color:transparent;padding-top: 0px;padding-bottom: "
        "0px;padding-right: 0px;padding-left: 0px;margin-left: 0px;margin-right: 0px;margin-top: "
        "0px;margin-bottom: 0px;}QPushButton:hover{color: #00D9E3;}QPushButton:pressed{color: "
        "#00D9E3;}"));
    m_changeToDeviceButton->setCursor(Qt::PointingHandCursor);
    m_changeToDeviceButton->hide();
    connect(m_changeToDeviceButton, &QPushButton::clicked, this,
            &MainWindow::slot_ChangeDownloadToDeviceButton);
    // An empty label 20 pixels wide that holds the link away from the right edge. Being a widget,
    // it can be hidden with the link, which a plain layout spacing could not.
    m_linkSpacerLabel = new QLabel(m_downloadContainer);
    m_linkSpacerLabel->setFixedSize(20, 1);
    m_linkSpacerLabel->hide();
    auto* const linkRow = new QHBoxLayout;
    linkRow->setSpacing(0);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->addWidget(m_changeToDeviceButton, 0, Qt::AlignRight);
    linkRow->addWidget(m_linkSpacerLabel, 0, Qt::AlignRight);

    // Rows appear in the order they are added, from title to link. Hidden rows collapse, so one
    // layout serves all four page kinds, and with spacing 0 the gaps come from the labels' own
    // padding and from spare height.
    m_downloadLayout = new QVBoxLayout(m_downloadContainer);
    m_downloadLayout->setSpacing(0);
    m_downloadLayout->addWidget(m_titleLabel, 0, Qt::AlignCenter);
    m_downloadLayout->addWidget(m_statusLabel, 0, Qt::AlignCenter);
    // Bottom alignment here and top alignment on the next row push the two texts towards each
    // other, so spare height goes above and below the pair and not between them.
    m_downloadLayout->addWidget(m_firstLineLabel, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_downloadLayout->addWidget(m_secondLineLabel, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_downloadLayout->addWidget(m_busyLabel, 0, Qt::AlignCenter);
    m_downloadLayout->addLayout(progressRow);
    // addLayout() takes no alignment, unlike addWidget(), so it is set on the row itself. The same
    // goes for linkRow below.
    progressRow->setAlignment(Qt::AlignCenter);
    m_downloadLayout->addWidget(m_progressBar, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_downloadLayout->addWidget(m_downloadExitButton, 0, Qt::AlignCenter);
    m_downloadLayout->addWidget(m_tooLongLabel, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_downloadLayout->addLayout(linkRow);
    linkRow->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_mainLayout->addWidget(m_downloadContainer);
}

// Builds the page without its texts; drawPairingFailedUIPage fills them in for each failure type.
// The information button is a child of the central widget and floats in the top right corner,
// outside the container, so it has to be shown and raised separately.
void MainWindow::_createPairingFailedPage() {
    QWidget* const central = centralWidget();
    m_infoButton = makeInfoIconButton(central);
    m_infoButton->move(kPageWidth - m_infoButton->width(), 0);
    m_infoButton->hide();
    connect(m_infoButton, &QPushButton::clicked, this, &MainWindow::slot_SoftwareInfoButton);

    m_pairingFailedContainer = new QWidget(central);
    m_pairingFailedContainer->hide();
    m_pairingTitleLabel = makeLabel(QString(), kPageTitleStyle, m_pairingFailedContainer);
    m_pairingTextLabel = makeWrappedLabel(QString(), "font: 14px;color: #FFFFFF;", Qt::AlignCenter,
                                          m_pairingFailedContainer);
    m_pairingExitButton = makeMarginButton(CLanguageString::TEXT_EXIT, m_pairingFailedContainer);
    connect(m_pairingExitButton, &QPushButton::clicked, this,
            &MainWindow::slot_PairFailedExitButton);
    // Repair and retry stand side by side in the row, but drawPairingFailedUIPage shows just one
    // of them at a time, next to the exit button.
    m_pairingRepairButton =
        makeMarginButton(CLanguageString::TEXT_PAIRING_FAILED_REPAIR, m_pairingFailedContainer);
    connect(m_pairingRepairButton, &QPushButton::clicked, this,
            &MainWindow::slot_PairFailedRepairButton);
    m_pairingRetryButton = makeMarginButton(CLanguageString::TEXT_RETRY, m_pairingFailedContainer);
    connect(m_pairingRetryButton, &QPushButton::clicked, this,
            &MainWindow::slot_PairFailedRetryButton);

    auto* const layout = new QVBoxLayout(m_pairingFailedContainer);
    layout->addWidget(m_pairingTitleLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_pairingTextLabel, 0, Qt::AlignCenter);
    auto* const buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_pairingExitButton, 0, Qt::AlignCenter);
    buttonRow->addWidget(m_pairingRepairButton, 0, Qt::AlignCenter);
    buttonRow->addWidget(m_pairingRetryButton, 0, Qt::AlignCenter);
    layout->addLayout(buttonRow);
    m_mainLayout->addWidget(m_pairingFailedContainer);
}

// Shared by the four download-type pages. It first puts the page back to a bare state and then
// shows what the kind needs, so the result does not depend on which kind was drawn before.
void MainWindow::_drawDownloadTypePage(DownloadPageKind kind) {
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kPageHeight);
    // Parts left visible by an earlier kind would reappear with the container: after Download, for
    // example, the two information lines would still stand on the Install page. The casts give the
    // list one element type, which the range-for needs to deduce it.
    for (QWidget* const part :
         {static_cast<QWidget*>(m_statusLabel), static_cast<QWidget*>(m_firstLineLabel),
          static_cast<QWidget*>(m_secondLineLabel), static_cast<QWidget*>(m_progressTextLabel),
          static_cast<QWidget*>(m_progressValueLabel),
          static_cast<QWidget*>(m_progressPercentLabel), static_cast<QWidget*>(m_progressBar),
          static_cast<QWidget*>(m_downloadExitButton), static_cast<QWidget*>(m_tooLongLabel),
          static_cast<QWidget*>(m_changeToDeviceButton),
          static_cast<QWidget*>(m_linkSpacerLabel)}) {
        part->hide();
    }
    m_titleLabel->show();
    // InstallFailed is the one kind with nothing in progress, so the animation is stopped as well
    // as hidden and does not keep running unseen.
    const bool busy = kind != DownloadPageKind::InstallFailed;
    if (busy) {
        m_busyMovie->start();
        m_busyLabel->show();
    } else {
        m_busyMovie->stop();
        m_busyLabel->hide();
    }
    switch (kind) {
        case DownloadPageKind::Download:
            m_statusLabel->setText(uiText(CLanguageString::TEXT_DOWNLOADING_PACKAGE));
            m_downloadLayout->setContentsMargins(10, 10, 10, 10);
            // Among the four kinds only Download shows the floating close button here.
            // InstallFailed offers the exit button in its place, and Install and Start show
            // neither.
            m_downloadCloseButton->show();
            m_downloadCloseButton->raise();
            m_firstLineLabel->show();
            m_secondLineLabel->show();
            break;
        case DownloadPageKind::Install:
            m_statusLabel->setText(uiText(CLanguageString::TEXT_SAVING));
            break;
        case DownloadPageKind::Start:
            m_statusLabel->setText(uiText(CLanguageString::TEXT_LAUNCH_APPLICATION));
            break;
        case DownloadPageKind::InstallFailed:
            m_statusLabel->setText(uiText(CLanguageString::TEXT_INSTALL_FAILED));
            m_downloadExitButton->show();
            break;
    }
    // Download keeps its status label hidden and lets the two information lines speak for it. The
    // other kinds show the status line, with 5 pixels above the content and 20 below in place of
    // 10 and 10.
    if (kind != DownloadPageKind::Download) {
        m_downloadLayout->setContentsMargins(10, 5, 10, 20);
        m_statusLabel->show();
    }
    m_downloadContainer->show();
    m_mainLayout->update();
}

void MainWindow::drawDownloadingUIPage() {
    _drawDownloadTypePage(DownloadPageKind::Download);
    // The page has just been drawn at kPageHeight, so the flag starts again from the ungrown
    // state.
    m_downloadPageGrown = false;
}

void MainWindow::drawInstallFileUIPage() {
    _drawDownloadTypePage(DownloadPageKind::Install);
    // Install and Start set this flag once their page is drawn; the Download and InstallFailed
    // methods do not assign it.
    m_closeLock = true;
}

void MainWindow::drawStartApplicationUIPage() {
    _drawDownloadTypePage(DownloadPageKind::Start);
    m_closeLock = true;
}

void MainWindow::drawInstallFileFailedUIPage() {
    _drawDownloadTypePage(DownloadPageKind::InstallFailed);
}

void MainWindow::drawPairingFailedUIPage(unsigned type) {
    qCDebug(tarpexUiLog, "drawPairingFailedUIPage");
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kPageHeight);
    // Kept in a member so that the type is still known after this call, when one of the page's
    // buttons is clicked.
    m_pairingFailedType = type;
    m_infoButton->show();
    m_infoButton->raise();
    const QString model = CKestroLibApi::getInstance()->getDeviceMoelString();
    if (type == PairingFailedNotReady) {
        m_pairingTitleLabel->setText(uiText(CLanguageString::TEXT_PAIRING_FAILED_TITLE));
        // arg() puts the model in place of the lowest-numbered marker, such as %1, so the
        // translated text has to contain one. The texts of the other two branches are used without
        // a model.
        m_pairingTextLabel->setText(uiText(CLanguageString::TEXT_PAIRING_FAILED_INFO).arg(model));
    } else if (type == PairingFailedNoFile) {
        m_pairingTitleLabel->setText(
            uiText(CLanguageString::TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD));
        m_pairingTextLabel->setText(
            uiText(CLanguageString::TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE));
    } else {
        // Every value other than the two tested above ends here, including one that has no name
        // yet, so a new type would show this text until it gets its own branch.
        m_pairingTitleLabel->setText(uiText(CLanguageString::TEXT_PAIRING_FAILED_TITLE));
        m_pairingTextLabel->setText(uiText(CLanguageString::TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING));
    }
    // Both buttons are set on each draw, so nothing remains from an earlier type.
    // PairingFailedNoFile gives exit and retry; any other type gives exit and repair.
    m_pairingRepairButton->setVisible(type != PairingFailedNoFile);
    m_pairingRetryButton->setVisible(type == PairingFailedNoFile);
    m_pairingTitleLabel->show();
    m_pairingTextLabel->show();
    m_pairingExitButton->show();
    m_pairingFailedContainer->show();
    m_mainLayout->update();
}

// The bubble appears left of the information button at the window's top right corner.
void MainWindow::slot_SoftwareInfoButton() {
    // Created on the first click and kept. The position is worked out only then: with an arrow 10
    // wide and a text 200 wide, x is 480 - 10 - 200 = 270, just under the button. Later clicks
    // only toggle the bubble.
    if (!m_infoBubble) {
        m_infoBubble = std::make_unique<InfoBubble>(centralWidget(), m_fontFamily);
        m_infoBubble->place(480 - m_infoBubble->arrowWidth() - m_infoBubble->textWidth(),
                            m_infoButton->height());
    }
    m_infoBubble->toggle();
}

void MainWindow::drawKestroWifiConnectingUIPage() {
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kPageHeight);
    // Widget, connection and layout entry are made once, on the first draw. Connecting outside
    // this block would add another connection per draw, and the slot would then run several times
    // for one signal. The setup pages below follow the same pattern.
    if (m_connectingWidget == nullptr) {
        m_connectingWidget = new CKestroWifiConnectingWidget(centralWidget());
        connect(m_connectingWidget, &CKestroWifiConnectingWidget::sigCloseWifiConnectingUI, this,
                &MainWindow::slot_CloseWifiConnectingUI);
        m_mainLayout->addWidget(m_connectingWidget);
    }
    // Passed on each draw, not just at creation, because the widget is reused and m_firstContact
    // may have changed since.
    m_connectingWidget->setConnectToKestroDevice(m_firstContact);
    m_connectingWidget->show();
    m_mainLayout->update();
}

// Nests the list widget in a fixed-size holder and the holder in a scroll area. m_scanListWidget
// doubles as the sign that all three exist, so they have to be created together.
void MainWindow::_createScanListPage() {
    m_scanHolder = new QWidget(this);
    m_scanHolder->setFixedSize(480, 400);
    m_scanHolder->setContentsMargins(0, 0, 0, 0);
    m_scanListWidget = new CKestroScanSsidListWidget(m_scanHolder);
    m_scanScrollArea = new QScrollArea(centralWidget());
    m_scanScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The vertical bar takes its width from the visible area, which could make the 480-pixel
    // holder too wide and bring up a horizontal bar as well. Switching that one off prevents it.
    m_scanScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scanScrollArea->setStyleSheet(QStringLiteral("background-color: transparent;border: 0px;"));
    m_scanScrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("border: 0px;width: 20px;"));
    // The scroll area takes ownership of the holder here and becomes responsible for it in place
    // of the main window.
    m_scanScrollArea->setWidget(m_scanHolder);
    m_scanScrollArea->hide();
    m_mainLayout->addWidget(m_scanScrollArea);
    connect(m_scanListWidget, &CKestroScanSsidListWidget::sigClose, this,
            &MainWindow::slot_DownloadExitButton);
    connect(m_scanListWidget, &CKestroScanSsidListWidget::sigRequstSsidListSearch, this,
            &MainWindow::slot_RequstSsidListSearch);
    connect(m_scanListWidget, &CKestroScanSsidListWidget::sigRequstManualSetting, this,
            &MainWindow::slot_RequstManualSetting);
    connect(m_scanListWidget, &CKestroScanSsidListWidget::sigSelectSsid, this,
            &MainWindow::slot_SelectSsid);
}

void MainWindow::drawScanningSsidListUIPage() {
    qCDebug(tarpexUiLog, "drawScanningSsidListUIPage");
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kScanPageHeight);
    if (m_scanListWidget == nullptr) {
        _createScanListPage();
    }
    m_scanPending = true;
    m_scanListWidget->showScanning();
    m_scanScrollArea->show();
    m_mainLayout->update();
}

// Creates the list page itself if needed, so a result can be drawn even when the scanning page
// never was.
void MainWindow::drawScanResultSsidListUIPage(const QList<WifiKestro_SSID_Info>& list) {
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kScanPageHeight);
    if (m_scanListWidget == nullptr) {
        _createScanListPage();
    }
    m_scanListWidget->showScanResult(list);
    m_scanScrollArea->show();
    m_mainLayout->update();
}

void MainWindow::drawKestroWriteConnectInfoUIPage(const QString& ssid, unsigned char securityMode) {
    hideAllWidget();
    if (m_writeConnectInfoWidget == nullptr) {
        m_writeConnectInfoWidget = new CKestroWriteConnectInfoWidget(centralWidget());
        // An explicit hide keeps the layout from showing the new widget by itself when it is added
        // to a window already visible. It appears only at the show() below, once it has its
        // content.
        m_writeConnectInfoWidget->hide();
        connect(m_writeConnectInfoWidget, &CKestroWriteConnectInfoWidget::sigClose, this,
                &MainWindow::slot_DownloadExitButton);
        connect(m_writeConnectInfoWidget, &CKestroWriteConnectInfoWidget::sigRequstSsidListSearch,
                this, &MainWindow::slot_RequstSsidListSearch);
        connect(m_writeConnectInfoWidget, &CKestroWriteConnectInfoWidget::sigSaveKestroZiveSetting,
                this, &MainWindow::slot_SaveKestroZiveSetting);
        m_mainLayout->addWidget(m_writeConnectInfoWidget);
    }
    m_writeConnectInfoWidget->setKestroZiveDefaultIpAddress(m_defaultSetting.ip);
    // The height depends on the SSID and security mode and is known only when showWriteInfo
    // returns it. That is why the background comes after the widget is filled here, while the
    // other pages produce it first.
    const int height = m_writeConnectInfoWidget->showWriteInfo(ssid, securityMode);
    ProduceBackgroundImage(kPageWidth, height);
    m_writeConnectInfoWidget->show();
    m_mainLayout->update();
}

void MainWindow::drawKestroManualSettingUIPage() {
    hideAllWidget();
    // Height for mode 0, which is 270, because updateManualSettingUI(true) below puts the page
    // back to that mode. pageHeightFor needs no object, so it can be called before the widget
    // exists.
    ProduceBackgroundImage(kPageWidth, CKestroManualSettingWidget::pageHeightFor(0));
    if (m_manualSettingWidget == nullptr) {
        m_manualSettingWidget = new CKestroManualSettingWidget(centralWidget());
        m_manualSettingWidget->hide();
        connect(m_manualSettingWidget, &CKestroManualSettingWidget::sigRequstSsidListSearch, this,
                &MainWindow::slot_RequstSsidListSearch);
        connect(m_manualSettingWidget,
                &CKestroManualSettingWidget::sigManualSettingChangeSecurityMode, this,
                &MainWindow::slot_ManualSettingChangeSecurityMode);
        connect(m_manualSettingWidget, &CKestroManualSettingWidget::sigExitManualSettingUI, this,
                &MainWindow::slot_DownloadExitButton);
        connect(m_manualSettingWidget, &CKestroManualSettingWidget::sigSaveKestroZiveSetting, this,
                &MainWindow::slot_SaveKestroZiveSetting);
        m_mainLayout->addWidget(m_manualSettingWidget);
    }
    // Has to come before updateManualSettingUI(true), which copies these defaults into the SSID
    // and IP fields. In the other order the fields would show the previous defaults.
    m_manualSettingWidget->setKestroZiveWifiApDefaultInfo(m_defaultSetting.ssid,
                                                          m_defaultSetting.ip);
    // Passing true drops whatever was typed or chosen on an earlier visit; this page always opens
    // with the defaults.
    m_manualSettingWidget->updateManualSettingUI(true);
    m_manualSettingWidget->show();
    m_mainLayout->update();
}

void MainWindow::drawKestroPasswordProtectionUIPage() {
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kPageHeight);
    if (m_passwordWidget == nullptr) {
        m_passwordWidget = new CKestroPasswordProtectionWidget(centralWidget());
        m_passwordWidget->hide();
        connect(m_passwordWidget, &CKestroPasswordProtectionWidget::sigExitPasswordProtection, this,
                &MainWindow::slot_ExitPasswordProtection);
        connect(m_passwordWidget, &CKestroPasswordProtectionWidget::sigConfirmPasswordCorrect, this,
                &MainWindow::slot_ConfirmPasswordCorrect);
        m_mainLayout->addWidget(m_passwordWidget);
    }
    m_passwordPageShown = true;
    // Called on each draw, before show(), because the widget is kept between visits and could
    // otherwise open in the state of the last one.
    m_passwordWidget->showDefaultUI();
    m_passwordWidget->show();
    m_mainLayout->update();
}

void MainWindow::drawKestroNoDriverUIPage(CKestroNoDriverWidget::type type) {
    hideAllWidget();
    ProduceBackgroundImage(kPageWidth, kPageHeight);
    if (m_noDriverWidget == nullptr) {
        m_noDriverWidget = new CKestroNoDriverWidget(centralWidget());
        m_noDriverWidget->hide();
        connect(m_noDriverWidget, &CKestroNoDriverWidget::sigExit, this,
                &MainWindow::slot_DownloadExitButton);
        m_mainLayout->addWidget(m_noDriverWidget);
    }
    // The one widget serves every type, so the type is applied on each draw and before the widget
    // becomes visible.
    m_noDriverWidget->showSetting(type);
    m_noDriverWidget->show();
    m_mainLayout->update();
}
