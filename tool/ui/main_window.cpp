// The main window's frame: construction in its fixed order, the translation, the font, the
// painted background, the widgets every page draws from, dragging and guarded closing.
#include "main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/font_choice.h"
#include "core/platform_paths.h"
#include "core/zra_setting_database.h"
#include "language_string.h"
#include "mendor_log_categories.h"
#include "system_util.h"
#include "tool_version.h"
#include "tool_window_look.h"
#include "zra_update_handler.h"

namespace {

constexpr char kTestModeEntry[] = "velmotest";
constexpr int kSimplifiedChinese = 0;
// The watermark is placed for a 500 x 200 page, whatever the page's height.
constexpr int kWatermarkAreaWidth = 500;
constexpr int kWatermarkAreaHeight = 200;
constexpr int kLogoVersionPixels = 11;
// drawText() takes the left end of the baseline, so the version stands above y = 32 of the logo
// image and starts at x = 48.
constexpr QPoint kLogoVersionPoint(48, 32);

struct TranslationResource {
    int language;
    const char* resource;
};

// The language numbers have gaps, so the table is searched and not indexed. 70 gives the jaJP
// resource; a number without a row, such as 7, gets kDefaultTranslation.
constexpr TranslationResource kTranslations[] = {
    {0, ":/lang_02_zhSimp.qm"}, {1, ":/lang_03_zhTrad.qm"}, {5, ":/lang_01_enUS.qm"},
    {50, ":/lang_05_deDE.qm"},  {60, ":/lang_04_frFR.qm"},  {65, ":/lang_10_itIT.qm"},
    {70, ":/lang_08_jaJP.qm"},  {75, ":/lang_14_koKO.qm"},  {85, ":/lang_06_ruRU.qm"},
    {90, ":/lang_11_svSE.qm"},  {95, ":/lang_07_esES.qm"},  {100, ":/lang_09_plPL.qm"},
    {101, ":/lang_12_daDK.qm"}, {102, ":/lang_13_nlNL.qm"},
};
constexpr char kDefaultTranslation[] = ":/lang_01_enUS.qm";

// Hides the label explicitly because Qt shows a child together with its parent unless it was
// hidden. The widgets of different pages share one central widget, so a page must show the ones it
// uses.
QLabel* makeBodyLabel(const QString& text, QWidget* parent) {
    auto* const label = new QLabel(text, parent);
    label->setStyleSheet(QLatin1String(kBodyStyle));
    label->hide();
    return label;
}

// The text is looked up once, at creation, so the translator must already be installed by then.
QPushButton* makePageButton(unsigned textId, QWidget* parent) {
    auto* const button = new QPushButton(CLanguageString::getMultiStr(textId), parent);
    button->setStyleSheet(QLatin1String(kButtonMarginStyle));
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    return button;
}

QLabel* makeSpacerLabel(QWidget* parent) {
    auto* const spacer = new QLabel(parent);
    spacer->setFixedHeight(1);
    spacer->hide();
    return spacer;
}

// The width of a row's lock button: the lock image and the wider of the "Lock" and "Unlock"
// texts at 13 pixels, plus 4.
int lockButtonWidth(const QString& fontFamily) {
    QFont font(fontFamily);
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    // Measuring both texts gives a width that fits the button in either state. With an image 12
    // pixels wide, "Unlock" at 40 and "Lock" at 28, the result is 12 + 40 + 4 = 56.
    const int textWidth = std::max(
        metrics.horizontalAdvance(
            CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UNLOCK)),
        metrics.horizontalAdvance(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_LOCK)));
    return QPixmap(QStringLiteral(":/images/Lock.png")).width() + textWidth + 4;
}

// The logo with the tool's version drawn on it.
QPixmap logoPixmap(int language) {
    QPixmap logo(language == kSimplifiedChinese ? QStringLiteral(":/images/Raskett_logo_sc.png")
                                                : QStringLiteral(":/images/Raskett_logo.png"));
    // A null pixmap cannot be painted on. Its size is 0 x 0, so the logo button built from it
    // takes no room.
    if (logo.isNull()) {
        return logo;
    }
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kLogoVersionPixels);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(kLogoVersionPoint, toolVersionText());
    return logo;
}

}  // namespace

// The steps depend on each other: the translator is installed before initialComponent() looks up
// its texts, the central widget exists before widgets are parented to it, and the font family is
// chosen before the style sheet and the lock column width use it. The start page comes after the
// widgets it draws from.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    qCWarning(mendorUiLog, "Manual update - MainWindow::MainWindow(), version = %d.%d.%d.%d",
              kToolVersion[0], kToolVersion[1], kToolVersion[2], kToolVersion[3]);
    CSystemUtil* const util = CSystemUtil::getInstance();
    // The USB-arrival agent would start the main program for the dongles this tool updates;
    // the streaming application would hold files open on them. The exit routine restarts the
    // agent.
    util->killAppProcess(QStringLiteral("pellwick.exe"));
    util->killAppProcess(QStringLiteral("Orbalo.exe"));
    util->setSystemKeepAwake(true);

    m_language = util->getSystemLangID();
    _loadTranslator(m_language);
    // The application keeps only a pointer to the translator, so it is a member that lives as long
    // as the window and not a local of this constructor.
    QCoreApplication::installTranslator(&m_translator);

    m_pCentralWidget = new QWidget(this);
    setCentralWidget(m_pCentralWidget);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // Lets the desktop show through outside the rounded corners of the painted background. On
    // Windows this works only together with the frameless flag set above; without a title bar, the
    // window needs its own close button and drag handling.
    setAttribute(Qt::WA_TranslucentBackground);
    // The window filters its own events, so eventFilter() sees a close request before closeEvent()
    // does.
    installEventFilter(this);

    m_bIsTestMode = _isTestMode();
    m_pUpdater = CZRAUpdateHandler::getInstance();
    m_pUpdater->setIsTestMode(m_bIsTestMode);
    connect(m_pUpdater, &CZRAUpdateHandler::sigUpdateCheckNewVersionResult, this,
            &MainWindow::slot_UpdateCheckNewVersionResult);
    connect(m_pUpdater, &CZRAUpdateHandler::sigUpdateNewVersionDownloadProgress, this,
            &MainWindow::slot_UpdateNewVersionDownloadProgress);
    connect(m_pUpdater, &CZRAUpdateHandler::sigUpdateDownloadUpdateResult, this,
            &MainWindow::slot_UpdateDownloadUpdateResult);
    connect(m_pUpdater, &CZRAUpdateHandler::sigUnzipUpdateFileResult, this,
            &MainWindow::slot_UnzipUpdateFileResult);

    QPalette palette = this->palette();
    palette.setBrush(QPalette::WindowText, QBrush(Qt::white, Qt::SolidPattern));
    setPalette(palette);

    m_qsFontFamily = _findBestFont();
    setStyleSheet(toolMainStyleSheet(m_qsFontFamily));

    initialComponent();
    drawStartScanUIPage();

    // Centring uses size(), so it follows the drawing of the start page. A 500 x 200 window in an
    // available area of 1920 x 1040 at the origin lands at (710, 420). With no screen, placement
    // is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
}

MainWindow::~MainWindow() {
    // Qt's parent-child deletion covers the widgets but not the databases held by the device list,
    // so these are removed one by one.
    for (KestroDeviceInfoTag& device : m_deviceInfoList) {
        removeUsbDb(device.database);
    }
}

void MainWindow::_loadTranslator(int language) {
    const char* resource = kDefaultTranslation;
    for (const TranslationResource& translation : kTranslations) {
        if (translation.language == language) {
            resource = translation.resource;
        }
    }
    // A missing resource leaves the keys untranslated.
    (void)m_translator.load(QString::fromLatin1(resource));
}

bool MainWindow::_isTestMode() {
    // A file or a folder of this name in the home folder is enough, as its content is not read.
    // The constructor stores the answer, so creating the entry later does not change a running
    // window.
    return QFileInfo::exists(platformPath(
        QStringLiteral("%1/%2").arg(platformHomePath(), QLatin1String(kTestModeEntry))));
}

QString MainWindow::_findBestFont() {
    return bestFontFamily(QFontDatabase::families());
}

// Fixes the window to the given size and builds a background to match, so a change of page size
// has to come through here. The watermark is painted into the same pixmap, and a missing watermark
// image leaves the plain gradient colours.
void MainWindow::ProduceBackgroundImage(int width, int height, bool watermark) {
    m_pBackground.reset();
    setFixedSize(width, height);
    auto background = std::make_unique<QPixmap>(toolRoundedBackground(
        width, height, QColor(QStringLiteral("#404242")), QColor(QStringLiteral("#141417"))));
    if (watermark) {
        const QPixmap mark(QStringLiteral(":/images/Raskett_watermark.png"));
        if (!mark.isNull()) {
            // The painter lives only in this block: it must have finished with the pixmap before
            // the pixmap is used as the background below.
            QPainter painter(background.get());
            painter.setRenderHint(QPainter::Antialiasing);
            // Dividing the free height by 3 puts the mark above the middle. A 200 x 80 mark goes
            // to x = 150 and y = 40, with 40 pixels above it and 80 below.
            painter.drawPixmap((kWatermarkAreaWidth - mark.width()) / 2,
                               (kWatermarkAreaHeight - mark.height()) / 3, mark);
        }
    }
    // Has to come before the move, which leaves the local pointer null.
    setWidgetBackground(*m_pCentralWidget, *background);
    m_pBackground = std::move(background);
}

// Creates the shared widgets once, hidden, and connects their signals. The main layout stays empty
// here, while the close and logo buttons get fixed positions outside it. Widths are read back
// along the way to size the selection bar, so a widget must have its final size before a later
// line measures it.
void MainWindow::initialComponent() {
    QWidget* const central = m_pCentralWidget;
    m_pMainLayout = new QVBoxLayout(central);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);

    const QString titleStyle = toolTitleStyle(m_language);
    m_pStartTitleLabel = new QLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO), central);
    m_pStartTitleLabel->setStyleSheet(titleStyle);
    m_pStartTitleLabel->hide();

    m_pCloseButton = new QPushButton(central);
    m_pCloseButton->setIcon(QIcon(QStringLiteral(":/images/icon-remove.png")));
    m_pCloseButton->setFixedWidth(30);
    m_pCloseButton->setContentsMargins(0, 0, 3, 0);
    m_pCloseButton->setFixedHeight(15);
    m_pCloseButton->setStyleSheet(QLatin1String(kSmallButtonStyle));
    m_pCloseButton->adjustSize();
    // With the fixed width of 30 this gives x = 458, so the button's right edge lies at 488, 12
    // pixels inside a 500-pixel window.
    m_pCloseButton->move(488 - m_pCloseButton->width(), 11);
    m_pCloseButton->setCursor(Qt::PointingHandCursor);
    m_pCloseButton->hide();
    connect(m_pCloseButton, &QPushButton::clicked, this, &MainWindow::slot_CloseButton);

    const QPixmap logo = logoPixmap(m_language);
    m_pLogoButton = new QPushButton(central);
    m_pLogoButton->setIcon(logo);
    m_pLogoButton->setIconSize(logo.size());
    m_pLogoButton->setStyleSheet(QLatin1String(kIconButtonStyle));
    m_pLogoButton->setFixedSize(logo.size());
    m_pLogoButton->move(10, 10);
    m_pLogoButton->setCursor(Qt::PointingHandCursor);
    m_pLogoButton->hide();
    connect(m_pLogoButton, &QPushButton::clicked, this, &MainWindow::slot_LogoButton);

    m_pPlugInLabel =
        makeBodyLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_PLUG_USB), central);
    m_pScanButton = makePageButton(CLanguageString::TEXT_STR_ID_SCAN, central);
    connect(m_pScanButton, &QPushButton::clicked, this, &MainWindow::slot_ScanButton);
    m_pScanningLabel =
        makeBodyLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_SCANNING), central);
    // Setting a movie on a label does not start it, so the page that shows the label must also
    // start the movie. The busy movie below is a separate object and runs independently of this
    // one.
    m_pScanningMovie = new QMovie(QStringLiteral(":/images/slider.gif"), QByteArray(), this);
    m_pScanningMovieLabel = new QLabel(central);
    m_pScanningMovieLabel->setMovie(m_pScanningMovie);
    m_pScanningMovieLabel->hide();

    m_pListTitleLabel = new QLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO), central);
    m_pListTitleLabel->setStyleSheet(titleStyle);
    m_pListTitleLabel->hide();
    m_pFoundLabel = makeBodyLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_FIND_DEVICE), central);
    m_pBusyMovie = new QMovie(QStringLiteral(":/images/slider.gif"), QByteArray(), this);
    m_pBusyMovieLabel = new QLabel(central);
    m_pBusyMovieLabel->setMovie(m_pBusyMovie);
    m_pBusyMovieLabel->hide();
    m_pSpacer1 = makeSpacerLabel(central);
    m_pSpacer2 = makeSpacerLabel(central);

    m_pUpgradeButton = makePageButton(CLanguageString::TEXT_STR_ID_UPDATE, central);
    m_pOkButton = makePageButton(CLanguageString::TEXT_STR_ID_OK, central);
    m_pBackButton = makePageButton(CLanguageString::TEXT_STR_ID_BACK, central);
    m_pRetryButton = makePageButton(CLanguageString::TEXT_STR_ID_RETRY, central);
    connect(m_pUpgradeButton, &QPushButton::clicked, this, &MainWindow::slot_UpdateStartButton);
    connect(m_pOkButton, &QPushButton::clicked, this,
            &MainWindow::slot_MultiSettingLockSuccessOkButtonClicked);
    connect(m_pBackButton, &QPushButton::clicked, this,
            &MainWindow::slot_MultiSettingLockFailedBackButtonClicked);
    connect(m_pRetryButton, &QPushButton::clicked, this,
            &MainWindow::slot_MultiSettingLockFailedRetryButtonClicked);

    m_pSeparator = new QLabel(central);
    m_pSeparator->setFrameStyle(QFrame::HLine | QFrame::Plain);
    m_pSeparator->setStyleSheet(QStringLiteral("background-color: #909090;color:#909090;"));
    m_pSeparator->setFixedHeight(1);
    m_pSeparator->hide();

    m_pSelectAllCheckBox = new QCheckBox(central);
    m_pSelectAllCheckBox->setStyleSheet(QStringLiteral(
        "QCheckBox{spacing: 0px;}QCheckBox::indicator{width: 14px;height: "
        "14px;}QCheckBox::indicator:unchecked{image:url(:/images/check-box-1-unselect.png);}"
        "QCheckBox::indicator:checked{image:url(:/images/check-box-1-select.png);}"));
    // No layout has run yet, so without adjustSize() the width read for barRest would be Qt's
    // default for a new child widget and not the check box's own. The same holds for the "select
    // all" label.
    m_pSelectAllCheckBox->adjustSize();
    m_pSelectAllCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pSelectAllCheckBox->setContentsMargins(0, 0, 2, 0);
    m_pSelectAllCheckBox->setCursor(Qt::PointingHandCursor);
    m_pSelectAllCheckBox->hide();
    // stateChanged fires for changes made by code as well as by clicks, so setting this box from
    // code runs the slot too unless signals are blocked.
    connect(m_pSelectAllCheckBox, &QCheckBox::stateChanged, this,
            &MainWindow::slot_DeviceSelectAllCheckBoxStateChanged);
    m_pSelectAllLabel = makeBodyLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_SELECT_ALL), central);
    m_pSelectAllLabel->adjustSize();
    m_pSelectAllLabel->setContentsMargins(0, 0, 0, 0);
    m_pSelectedCountLabel = makeBodyLabel(QString(), central);
    m_pSelectedCountLabel->setAlignment(Qt::AlignCenter);

    const QPixmap multiLock(QStringLiteral(":/images/Multi-Setting-Lock.png"));
    m_pMultiLockButton = new QPushButton(central);
    m_pMultiLockButton->setIcon(multiLock);
    m_pMultiLockButton->setIconSize(multiLock.size());
    m_pMultiLockButton->setStyleSheet(QLatin1String(kIconButtonStyle));
    m_pMultiLockButton->setFixedSize(multiLock.size());
    m_pMultiLockButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pMultiLockButton->setCursor(Qt::PointingHandCursor);
    m_pMultiLockButton->setContentsMargins(0, 0, 0, 0);
    m_pMultiLockButton->hide();
    connect(m_pMultiLockButton, &QPushButton::clicked, this,
            &MainWindow::slot_MultiLockSettingButtonClicked);
    // Has the multi-lock button's width, so showing it in the button's place keeps the columns
    // where they are.
    m_pMultiLockPlaceholder = new QLabel(central);
    m_pMultiLockPlaceholder->setFixedWidth(m_pMultiLockButton->width());
    m_pMultiLockPlaceholder->hide();
    m_pLockColumnSpacer = new QLabel(central);
    // Button and spacer together take the row lock button's width plus 45, whatever the image
    // size. With 56 for the row button and 20 for this one, the spacer is 56 - 20 + 45 = 81.
    m_pLockColumnSpacer->setFixedWidth(lockButtonWidth(m_qsFontFamily) -
                                       m_pMultiLockButton->width() + 45);
    // The count label gets what is left of 458 pixels, so longer translations narrow it and the
    // bar keeps its total width. With 14 + 2 + 60 + 20 + 81 = 177 taken, it is 281 wide.
    const int barRest =
        m_pSelectAllCheckBox->width() + m_pSelectAllCheckBox->contentsMargins().right() +
        m_pSelectAllLabel->width() + m_pMultiLockButton->width() + m_pLockColumnSpacer->width();
    m_pSelectedCountLabel->setFixedWidth(458 - barRest);

    m_pDownloadingLabel = makeBodyLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_DOWNLOADING), central);

    // Groups the labels so that the stretches at both ends centre them as one line. The labels
    // come from makeBodyLabel() and are hidden themselves, so showing the row is not enough: each
    // label has to be shown as well.
    m_pProgressRow = new QWidget(central);
    auto* const progressLayout = new QHBoxLayout(m_pProgressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_pProgressLabel =
        makeBodyLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_INSTALL_PROGRESS),
                      m_pProgressRow);
    const QString numberStyle = QStringLiteral("font: 14px;color: #8DBADC;");
    m_pPercentLabel = makeBodyLabel(QStringLiteral("0"), m_pProgressRow);
    m_pPercentLabel->setStyleSheet(numberStyle);
    m_pPercentSignLabel = makeBodyLabel(QStringLiteral("%,"), m_pProgressRow);
    m_pDownloadedLabel = makeBodyLabel(QStringLiteral("0"), m_pProgressRow);
    m_pDownloadedLabel->setStyleSheet(numberStyle);
    m_pTotalLabel = makeBodyLabel(QString(), m_pProgressRow);
    progressLayout->addStretch();
    for (QLabel* label : {m_pProgressLabel, m_pPercentLabel, m_pPercentSignLabel,
                          m_pDownloadedLabel, m_pTotalLabel}) {
        progressLayout->addWidget(label);
    }
    progressLayout->addStretch();
    m_pProgressRow->hide();

    m_DownloadProgressBar = new QProgressBar(central);
    m_DownloadProgressBar->setTextVisible(false);
    // A step is a tenth of a percent: the value 455 fills 45.5 percent of the bar.
    m_DownloadProgressBar->setRange(0, 1000);
    m_DownloadProgressBar->setValue(0);
    m_DownloadProgressBar->setFixedSize(400, 20);
    m_DownloadProgressBar->hide();
    qCDebug(mendorUiLog) << "m_DownloadProgressBar = " << m_DownloadProgressBar->width();

    m_pWarningLabel = makeBodyLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_NO_REMOVE_DEVICE), central);
    m_pWarningLabel->setWordWrap(true);
    m_pWarningLabel->setFixedWidth(460);
    m_pWarningLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Unlike those in the progress row, these two labels are not hidden individually, so showing
    // or hiding the row is enough.
    m_pResultRow = new QWidget(central);
    auto* const resultLayout = new QHBoxLayout(m_pResultRow);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_pResultIconLabel = new QLabel(m_pResultRow);
    m_pResultIconLabel->setPixmap(QPixmap(QStringLiteral(":/images/icon_ok.png")));
    m_pResultTextLabel = new QLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_INSTALL_SUCCESS), m_pResultRow);
    m_pResultTextLabel->setStyleSheet(QLatin1String(kBodyStyle));
    resultLayout->addStretch();
    resultLayout->addWidget(m_pResultIconLabel);
    resultLayout->addWidget(m_pResultTextLabel);
    resultLayout->addStretch();
    m_pResultRow->hide();

    m_pFailureIconLabel = new QLabel(central);
    m_pFailureIconLabel->setPixmap(QPixmap(QStringLiteral(":/images/icon_warning.png")));
    m_pFailureIconLabel->hide();
    m_pFailureTextLabel = makeBodyLabel(
        CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_INSTALL_FAILED), central);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Refuses a close request while work is running. Both steps below are needed: returning true
    // keeps the event from closeEvent(), and ignore() tells Qt that the close was refused, since a
    // close event counts as accepted by default.
    if (event->type() == QEvent::Close && m_bIsBusy) {
        qCWarning(mendorUiLog, "eventFilter - QEvent::Close - ignore\n");
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Repeats the rule of eventFilter(), so a busy window stays open even if the filter is not
    // installed.
    if (m_bIsBusy) {
        event->ignore();
        return;
    }
    _closeApp();
    // A check or a download may still run: the worker ends after it, before the window goes.
    _stopUpdater();
    event->accept();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Global coordinates are used because the window moves under the pointer, which would
        // shift positions measured relative to the window.
        const QPoint global = event->globalPosition().toPoint();
        m_dragX = global.x();
        m_dragY = global.y();
        m_bIsDragging = true;
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_bIsDragging) {
        const QPoint global = event->globalPosition().toPoint();
        // Moves by the distance since the last event, which is why the stored point is renewed
        // afterwards. A window at (100, 100) with the pointer going from (300, 200) to (310, 195)
        // moves to (110, 95); keeping the old point would count the same distance again.
        move(x() + global.x() - m_dragX, y() + global.y() - m_dragY);
        m_dragX = global.x();
        m_dragY = global.y();
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The release of any button ends the drag, even if the left one is still held.
    m_bIsDragging = false;
    QMainWindow::mouseReleaseEvent(event);
}
