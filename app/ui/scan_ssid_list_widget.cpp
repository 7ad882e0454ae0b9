/*
 * Shows a header with an instruction and three buttons, and below it either a loading animation or
 * a list of network rows. The constructor measures the translated texts and fixes the header's
 * positions, including m_listTop, from which the rows and the page height are computed.
 * showScanning and showScanResult switch between the two states; both first drop the old rows and
 * then resize the page together with its holder. Clicks leave the page as signals, except for the
 * information button, which toggles the bubble here.
 */
#include "ui/scan_ssid_list_widget.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QMovie>

#include "core/language_string.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "ui/image_push_button.h"
#include "ui/info_bubble.h"
#include "ui/kestro_icon_sheet.h"
#include "ui/window_look.h"

namespace {

constexpr int kWidth = 480;
constexpr int kScanningHeight = 400;
// Has to equal the height of the image that ssidRowImage draws, or rows would overlap or leave
// gaps.
constexpr int kRowHeight = 65;
constexpr int kInstructionTextWidth = 400;

}  // namespace

CKestroScanSsidListWidget::CKestroScanSsidListWidget(QWidget* holder)
    : QWidget(holder), m_holder(holder), m_fontFamily(CSystemUtil::getInstance()->findBestFont()) {
    setStyleSheet(commonStyleSheet(m_fontFamily));
    setFixedSize(kWidth, kScanningHeight);
    setContentsMargins(0, 0, 0, 0);

    // The instruction takes one line when it fits beside the information icon, else two.
    const QString instruction = uiText(CLanguageString::TEXT_KESTRO_SCAN_SSID_LIST_INFO);
    const QPixmap infoIcon(QStringLiteral(":/images/icon-info.png"));
    QFont font(m_fontFamily);
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int instructionWidth = metrics.horizontalAdvance(instruction);
    const int iconWidth = infoIcon.width();
    m_instructionLabel = new QLabel(instruction, this);
    m_instructionLabel->setStyleSheet(QStringLiteral("font: 13px;color: #FFFFFF;"));
    m_instructionLabel->setWordWrap(true);
    m_instructionLabel->setAlignment(Qt::AlignCenter);
    // With an icon 20 wide, a text of 370 gives 390 and stays on one line, with the rows starting
    // at 110. A text of 385 gives 405, so the label becomes 380 wide and two lines high, and the
    // buttons and rows move down by 20.
    if (instructionWidth + iconWidth <= kInstructionTextWidth) {
        m_instructionLabel->setFixedSize(instructionWidth, metrics.height());
        m_listTop = 110;
        m_buttonRowY = 80;
    } else {
        m_instructionLabel->setFixedSize(kInstructionTextWidth - iconWidth, 2 * metrics.height());
        m_listTop = 130;
        m_buttonRowY = 100;
    }
    // Centres the label and the icon as one block; the icon button then follows directly at the
    // label's right edge.
    m_instructionLabel->move((kPageWidth - m_instructionLabel->width() - iconWidth) / 2, 20);

    m_infoButton = makeInfoIconButton(this);
    m_infoButton->move(m_instructionLabel->x() + m_instructionLabel->width(), 20);
    connect(m_infoButton, &QPushButton::clicked, this, &CKestroScanSsidListWidget::slot_InfoButton);

    m_bubble = std::make_unique<InfoBubble>(this, m_fontFamily);
    // The bubble goes to the left of the icon. With the icon at 420, a text width of 300 and an
    // arrow of 10 it starts at 110; a text width of 420 would give -10, so it starts at 10
    // instead.
    const int bubbleX = m_infoButton->x() - m_bubble->textWidth() - m_bubble->arrowWidth();
    m_bubble->place(bubbleX > 0 ? bubbleX : 10, m_infoButton->y() + m_infoButton->height());

    m_exitButton = _makeIconTextButton(kestro_icons::kExitPiece, CLanguageString::TEXT_EXIT,
                                       QColor(246, 146, 30));
    m_addButton = _makeIconTextButton(kestro_icons::kAddPiece,
                                      CLanguageString::TEXT_KESTRO_SCAN_ADD, QColor(249, 236, 49));
    m_scanButton = _makeIconTextButton(kestro_icons::kScanPiece,
                                       CLanguageString::TEXT_KESTRO_SCAN_SCAN, QColor(0, 217, 227));
    const int addTextWidth =
        textWidth13(uiText(CLanguageString::TEXT_KESTRO_SCAN_ADD), m_fontFamily);
    const int scanTextWidth =
        textWidth13(uiText(CLanguageString::TEXT_KESTRO_SCAN_SCAN), m_fontFamily);
    m_exitButton->move(20, m_buttonRowY);
    // Add and Scan are placed from the right, so longer translations push them to the left. With
    // text widths of 40 for Add and 50 for Scan, Add starts at 393 and Scan at 296. That leaves
    // Scan its 50 pixels of text plus 47 for its icon and the spacing.
    m_addButton->move(433 - addTextWidth, m_buttonRowY);
    m_scanButton->move(386 - scanTextWidth - addTextWidth, m_buttonRowY);
    connect(m_exitButton, &QPushButton::clicked, this,
            &CKestroScanSsidListWidget::slot_CloseButton);
    connect(m_addButton, &QPushButton::clicked, this, &CKestroScanSsidListWidget::slot_AddButton);
    connect(m_scanButton, &QPushButton::clicked, this, &CKestroScanSsidListWidget::slot_ScanButton);

    m_loadingMovie = new QMovie(QStringLiteral(":/images/loading_41x39.gif"), QByteArray(), this);
    m_loadingLabel = new QLabel(this);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->setMovie(m_loadingMovie);
    // Loads the first frame, because without it currentPixmap would have no size yet for the label
    // to take.
    m_loadingMovie->jumpToFrame(0);
    m_loadingLabel->resize(m_loadingMovie->currentPixmap().size());
    m_loadingLabel->move(250 - m_loadingLabel->width() / 2, 250 - m_loadingLabel->height() / 2);
    m_loadingLabel->hide();
}

CKestroScanSsidListWidget::~CKestroScanSsidListWidget() {
    // The row records are plain heap objects outside Qt's parent and child ownership, so the
    // destructor has to free them itself.
    _removeAllRows();
}

// Draws icon and caption into two images, one in the normal colour and one in the hover colour.
// The button starts hidden and belongs to the page.
CImagePushButton* CKestroScanSsidListWidget::_makeIconTextButton(const QRect& piece,
                                                                 unsigned textId,
                                                                 const QColor& hoverColour) {
    const QPixmap icon = kestro_icons::piece(piece);
    const QString caption = uiText(textId);
    auto* const button = new CImagePushButton(
        iconTextButtonImage(icon, kIconTextNormalColour, caption, m_fontFamily),
        iconTextButtonImage(icon, hoverColour, caption, m_fontFamily), this);
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    return button;
}

// Page and holder have to change together: a holder that stayed smaller would clip the rows, and
// one that stayed larger would leave empty space to scroll.
void CKestroScanSsidListWidget::_setPageHeight(int height) {
    setFixedHeight(height);
    m_holder->setFixedHeight(height);
}

// Scan is hidden while a search runs, so the user can't request another from this page; Exit and
// Add stay available. showScanResult brings Scan back.
void CKestroScanSsidListWidget::showScanning() {
    m_bubble->hide();
    _removeAllRows();
    _setPageHeight(kScanningHeight);
    m_scanButton->hide();
    m_exitButton->show();
    m_addButton->show();
    m_loadingMovie->start();
    m_loadingLabel->show();
    QWidget::show();
}

void CKestroScanSsidListWidget::showScanResult(const QList<WifiKestro_SSID_Info>& list) {
    qCDebug(tarpexUiLog, "showScanResult >>>>>");
    // Results replace the old rows rather than adding to them, so this can be called repeatedly,
    // also without showScanning in between.
    _removeAllRows();
    const CWifiKestroHandler* const handler = CWifiKestroHandler::getInstance();
    for (const WifiKestro_SSID_Info& entry : list) {
        // Networks with an unsupported security mode get no row.
        if (!handler->checkIsSupportSecurityMode(entry.securityMode)) {
            continue;
        }
        // Counts the rows made so far, not the list position, so skipped networks leave no gap.
        // With m_listTop at 110 the rows start at 110, 175 and 240.
        const int y = m_listTop + kRowHeight * static_cast<int>(m_rows.size());
        auto* const row = new SsidButtonUITag;
        row->separator = new QLabel(this);
        row->separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
        row->separator->setStyleSheet(QStringLiteral("background-color: #C0C0C0;color:#C0C0C0;"));
        row->separator->setFixedSize(450, 1);
        row->separator->move(20, y);
        row->separator->show();

        const QPixmap image = ssidRowImage(entry, m_fontFamily);
        // Created after the separator at the same position, so the button lies above it; its
        // transparent background lets the line show through.
        row->button = new CKestroSsidListPushButton(entry, this);
        row->button->setIcon(image);
        row->button->setIconSize(image.size());
        row->button->setContentsMargins(0, 0, 0, 0);
        row->button->setStyleSheet(
            QStringLiteral("QPushButton{background-color:transparent;border-radius: 0px;}"
                           "QPushButton:hover{background-color: rgba(255,255,255,32);}"
                           "QPushButton:pressed{background-color: rgba(255,255,255,32);}"));
        row->button->setCursor(Qt::PointingHandCursor);
        row->button->setGeometry(20, y, image.width(), image.height());
        row->button->show();
        // Forwards the row's signal as the page's own, with the same name and security mode.
        connect(row->button, &CKestroSsidListPushButton::sigSelectSsid, this,
                &CKestroScanSsidListWidget::sigSelectSsid);
        m_rows.append(row);
    }
    // Three rows with m_listTop at 110 give 305. With no rows the page shrinks to its header, and
    // the buttons stay reachable.
    _setPageHeight(kRowHeight * static_cast<int>(m_rows.size()) + m_listTop);
    m_loadingMovie->stop();
    m_loadingLabel->hide();
    m_exitButton->show();
    m_addButton->show();
    m_scanButton->show();
    // The new rows were stacked above an open bubble, so it has to be raised again.
    m_bubble->raiseIfShown();
    QWidget::show();
}

// QWidget::hide is not virtual, so a call through a QWidget pointer skips this cleanup. Call it on
// the page's own type.
void CKestroScanSsidListWidget::hide() {
    _removeAllRows();
    m_exitButton->hide();
    m_addButton->hide();
    m_loadingMovie->stop();
    m_loadingLabel->hide();
    QWidget::hide();
}

// Frees both widgets and the record of each row. Deleting a child widget also takes it off its
// parent's list, so Qt does not delete it a second time. The list is cleared at the end so that no
// dangling pointers remain and the next row starts at the top.
void CKestroScanSsidListWidget::_removeAllRows() {
    for (SsidButtonUITag* row : std::as_const(m_rows)) {
        disconnect(row->button, &CKestroSsidListPushButton::sigSelectSsid, this,
                   &CKestroScanSsidListWidget::sigSelectSsid);
        row->separator->hide();
        row->button->hide();
        delete row->separator;
        delete row->button;
        delete row;
    }
    m_rows.clear();
}

void CKestroScanSsidListWidget::slot_CloseButton() {
    emit sigClose();
}

void CKestroScanSsidListWidget::slot_AddButton() {
    emit sigRequstManualSetting();
}

void CKestroScanSsidListWidget::slot_ScanButton() {
    emit sigRequstSsidListSearch();
}

void CKestroScanSsidListWidget::slot_InfoButton() {
    m_bubble->toggle();
}
