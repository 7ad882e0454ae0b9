/*
 * Builds a fixed-size panel centred in a transparent widget and reports when the user closes it.
 * The constructor creates everything once, with the texts in a layout inside the panel. The close
 * button and the icon belong to the central widget and have no layout, so setWindowSize() has to
 * place them before the panel is shown and again whenever the covered area changes size. Closing
 * hides the widget without deleting it, so it can be shown again.
 */
#include "copyright_window.h"

#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "language_string.h"
#include "tool_version.h"
#include "tool_window_look.h"

namespace {

constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 180;
// Read with fromUtf8() below, so the compiler has to store the sign as UTF-8 bytes.
constexpr char kCopyrightLine[] = "Copyright \u00A9 Kestro. All rights reserved.";

QLabel* makePanelLabel(const QString& text, const char* style, QWidget* parent) {
    auto* const label = new QLabel(text, parent);
    label->setStyleSheet(QLatin1String(style));
    return label;
}

}  // namespace

CopyrightWindow::CopyrightWindow(const QString& fontFamily, QWidget* parent) : QMainWindow(parent) {
    m_pCentralWidget = new QWidget(this);
    setCentralWidget(m_pCentralWidget);
    // A panel inside the main window, not a window of its own.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Widget);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(toolAboutStyleSheet(fontFamily));

    m_pOuterLayout = new QVBoxLayout(m_pCentralWidget);
    // Equal spacers above and below hold the panel in the vertical middle, the place
    // setWindowSize() assumes.
    m_pTopSpacer = new QSpacerItem(kToolWindowWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pBottomSpacer =
        new QSpacerItem(kToolWindowWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);

    m_pPanelWidget = new QWidget(m_pCentralWidget);
    m_pPanelWidget->setFixedSize(kPanelWidth, kPanelHeight);
    m_background =
        toolRoundedBackground(kPanelWidth, kPanelHeight, QColor("#67A4D8"), QColor("#91B6D8"));
    setWidgetBackground(*m_pPanelWidget, m_background);
    m_pPanelLayout = new QVBoxLayout(m_pPanelWidget);

    m_pOuterLayout->addItem(m_pTopSpacer);
    m_pOuterLayout->addWidget(m_pPanelWidget, 0, Qt::AlignCenter);
    m_pOuterLayout->addItem(m_pBottomSpacer);

    m_pCloseButton = new QPushButton(m_pCentralWidget);
    m_pCloseButton->setIcon(QIcon(QStringLiteral(":/images/icon-remove.png")));
    m_pCloseButton->setFixedWidth(30);
    m_pCloseButton->setContentsMargins(0, 0, 3, 0);
    m_pCloseButton->setFixedHeight(15);
    m_pCloseButton->setStyleSheet(QLatin1String(kSmallButtonStyle));
    m_pCloseButton->setCursor(Qt::PointingHandCursor);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CopyrightWindow::slot_CloseButton);

    m_pIconLabel = new QLabel(m_pCentralWidget);
    const QPixmap icon(QStringLiteral(":/icons/icon.png"));
    m_pIconLabel->setPixmap(icon);
    // No layout sizes this label, so without this the icon could be cut off.
    m_pIconLabel->setFixedSize(icon.size());

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    m_pSpacerLabel = new QLabel(m_pPanelWidget);
    m_pSpacerLabel->setFixedHeight(10);
    m_pTitleLabel =
        makePanelLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_UPGRADE_KESTRO),
                       "font: bold 19px;color: #FFFFFF;", m_pPanelWidget);
    m_pVersionLabel = makePanelLabel(
        QStringLiteral("%1 %2").arg(
            CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_VERSION), toolVersionText()),
        "font: 13px;color: #FFFFFF;", m_pPanelWidget);
    m_pCopyrightLabel = makePanelLabel(QString::fromUtf8(kCopyrightLine),
                                       "font: 11px;color: #FFFFFF;", m_pPanelWidget);
    m_pDescriptionLabel =
        makePanelLabel(CLanguageString::getMultiStr(CLanguageString::TEXT_STR_ID_COPYRIGHT_CONTENT),
                       "font: 13px;color: #FFFFFF;", m_pPanelWidget);
    // With an icon 64 wide this gives 469 - 84 = 385, exactly the 480 wide panel less the left
    // margin of 84 and the right margin of 11 set below.
    m_pDescriptionLabel->setFixedWidth(469 - (icon.width() + 20));
    m_pDescriptionLabel->setWordWrap(true);
    for (QLabel* label :
         {m_pSpacerLabel, m_pTitleLabel, m_pVersionLabel, m_pCopyrightLabel, m_pDescriptionLabel}) {
        m_pPanelLayout->addWidget(label, 0, left);
    }
    m_pPanelLayout->setContentsMargins(icon.width() + 20, 11, 11, 11);
    // Both overlap the panel as its siblings, so they have to lie above it to be seen and clicked.
    m_pCloseButton->raise();
    m_pIconLabel->raise();
}

void CopyrightWindow::setWindowSize(int width, int height) {
    setFixedSize(width, height);
    m_pCentralWidget->setFixedSize(width, height);
    const int panelLeft = (width - kPanelWidth) / 2;
    const int panelTop = (height - kPanelHeight) / 2;
    // In an area of 600 x 400 the panel starts at 60, 110; a button 30 wide goes to x = 498 and
    // ends at 528, 12 short of the panel's right edge at 540.
    m_pCloseButton->move(panelLeft + 468 - m_pCloseButton->width(), panelTop + 11);
    m_pIconLabel->move(panelLeft + 11, panelTop + 11);
}

// Hidden first, so a directly connected receiver already finds the panel gone.
void CopyrightWindow::slot_CloseButton() {
    hide();
    emit sigCopyrightWindowClose();
}
