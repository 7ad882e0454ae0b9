/*
 * Collects the missing settings for one network and hands them on as a record. The constructor
 * creates the widgets once; showWriteInfo() must run before the page is used, as it stores the
 * SSID and security mode, then shows and places the fields that this mode needs from top to
 * bottom. Apply reads the same stored values, has completeWifiEntry() check the input, and either
 * shows the problem on the page or emits the record. Close and rescan are passed on as signals.
 */
#include "ui/write_connect_info_widget.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/language_string.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "ui/wifi_entry_check.h"
#include "ui/window_look.h"

namespace {

constexpr int kEditWidth = 260;
// (500 - 260) / 2 = 120, which centres the edits on the page.
constexpr int kEditX = (kPageWidth - kEditWidth) / 2;
constexpr int kTextWidth = 440;
constexpr int kTextX = 30;
// One more than the 255 bytes allowed for a user name, so an overlong name reaches the check and
// is refused instead of being silently cut by the edit.
constexpr int kWifiTextMaxLength = 256;
// Room for the longest dotted IPv4 address, 255.255.255.255.
constexpr int kIpMaxLength = 15;

// The first row below the widget, one more than QRect::bottom() would give, so adding a gap to it
// gives exactly that many free pixels.
int bottomOf(const QWidget* widget) {
    return widget->y() + widget->height();
}

// Modes 5 to 7 need a user name as well as a password; mode 0 is an open network and needs
// neither.
bool is8021xMode(unsigned int mode) {
    return mode >= 5 && mode <= 7;
}

}  // namespace

CKestroWriteConnectInfoWidget::CKestroWriteConnectInfoWidget(QWidget* parent)
    : QWidget(parent), m_fontFamily(CSystemUtil::getInstance()->findBestFont()) {
    setStyleSheet(editPageStyleSheet(m_fontFamily));

    m_closeButton = makeCloseIconButton(this);
    m_closeButton->show();
    connect(m_closeButton, &QPushButton::clicked, this,
            &CKestroWriteConnectInfoWidget::slot_CloseButton);

    // The SSID comes from the air: it is shown as plain text, never read as markup.
    m_messageLabel = new QLabel(this);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setStyleSheet(QStringLiteral("font: 13px;color: #FFFFFF;"));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setFixedWidth(kTextWidth);

    m_userNameEdit = makePageLineEdit(kWifiTextMaxLength, this);
    m_userNameEdit->setFixedWidth(kEditWidth);
    m_passwordEdit = makePageLineEdit(kWifiTextMaxLength, this);
    m_passwordEdit->setFixedWidth(kEditWidth);

    m_showPasswordBox = new QCheckBox(this);
    m_showPasswordBox->setFixedSize(20, 20);
    m_showPasswordBox->hide();
    connect(m_showPasswordBox, &QCheckBox::stateChanged, this,
            &CKestroWriteConnectInfoWidget::slot_ShowPasswordCheckBoxStateChanged);
    m_showPasswordLabel = new QLabel(uiText(CLanguageString::TEXT_SHOW_PASSWORD), this);
    m_showPasswordLabel->setStyleSheet(QLatin1String(kFieldLabelStyle));
    m_showPasswordLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_showPasswordLabel->setFixedWidth(300);
    m_showPasswordLabel->hide();

    m_ipMessageLabel = new QLabel(uiText(CLanguageString::TEXT_DEVICE_IP_MSG), this);
    m_ipMessageLabel->setStyleSheet(QStringLiteral("font: 13px;color: #FFFFFF;"));
    m_ipMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ipMessageLabel->setWordWrap(true);
    m_ipMessageLabel->setFixedWidth(kTextWidth);
    m_ipMessageLabel->hide();
    m_ipEdit = makePageLineEdit(kIpMaxLength, this);
    m_ipEdit->setFixedWidth(kEditWidth);
    m_ipEdit->setEchoMode(QLineEdit::Normal);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setStyleSheet(QLatin1String(kErrorTextStyle));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFixedWidth(kTextWidth);
    m_errorLabel->hide();

    m_rescanButton = new QPushButton(uiText(CLanguageString::TEXT_RESCAN), this);
    m_rescanButton->setCursor(Qt::PointingHandCursor);
    m_rescanButton->hide();
    connect(m_rescanButton, &QPushButton::clicked, this,
            &CKestroWriteConnectInfoWidget::slot_RescanButton);
    m_applyButton = new QPushButton(uiText(CLanguageString::TEXT_APPLY), this);
    m_applyButton->setCursor(Qt::PointingHandCursor);
    m_applyButton->hide();
    connect(m_applyButton, &QPushButton::clicked, this,
            &CKestroWriteConnectInfoWidget::slot_SaveButton);
}

// Can be called again for another network with the same widgets, so each branch must also hide or
// reset what an earlier call left behind. The order matters: texts and button sizes come first,
// then the label heights, then the positions that build on them from top to bottom.
int CKestroWriteConnectInfoWidget::showWriteInfo(const QString& ssid, unsigned int securityMode) {
    m_ssid = ssid;
    m_securityMode = securityMode;
    // Puts the default address back on each call, replacing what was typed before;
    // setKestroZiveDefaultIpAddress() therefore has to be called earlier.
    m_ipEdit->setText(m_defaultIp);
    m_applyButton->adjustSize();
    m_rescanButton->adjustSize();

    if (securityMode == 0) {
        // The heights set in these branches are provisional; the end of the method replaces them
        // with the height computed from the content.
        setFixedSize(kPageWidth, 260);
        m_messageLabel->setText(uiText(CLanguageString::TEXT_COMFIRM_IP_ADDRESS).arg(ssid));
    } else if (is8021xMode(securityMode)) {
        setFixedSize(kPageWidth, 370);
        // Both values go into one arg() call, which fills the places in a single pass. With
        // chained calls, an SSID containing "%2" would have that part replaced by the security
        // text.
        m_messageLabel->setText(
            uiText(CLanguageString::TEXT_802_REQUIRED_MSG)
                .arg(ssid, CLanguageString::getInstance()->getSecurityModeStringForMsg(
                               static_cast<int>(securityMode))));
    } else {
        setFixedSize(kPageWidth, 330);
        m_messageLabel->setText(uiText(CLanguageString::TEXT_REQUIRED_MSG).arg(ssid));
    }
    m_messageLabel->move(kTextX, 40);
    // Needs the new text, which may wrap onto more lines for a long SSID; everything below is
    // placed from this height.
    fitHeightToWidth(*m_messageLabel);
    const int messageHeight = m_messageLabel->height();
    fitHeightToWidth(*m_ipMessageLabel);

    if (securityMode == 0) {
        m_userNameEdit->hide();
        m_passwordEdit->hide();
        m_showPasswordBox->hide();
        m_showPasswordLabel->hide();
        // The message starts at y 40 and ends at 40 + messageHeight, so 45 leaves a gap of 5
        // pixels; the 50 used for secured networks leaves 10.
        m_ipMessageLabel->move(kTextX, messageHeight + 45);
        m_ipMessageLabel->show();
        m_ipEdit->move(kEditX, bottomOf(m_ipMessageLabel) + 20);
        m_ipEdit->setFocus();
        m_ipEdit->show();
    } else {
        int passwordY = messageHeight + 50;
        if (is8021xMode(securityMode)) {
            m_userNameEdit->move(kEditX, messageHeight + 50);
            m_userNameEdit->setPlaceholderText(
                uiText(CLanguageString::TEXT_SECURITY_MODE_USER_NAME));
            m_userNameEdit->show();
            // The password edit moves below the user name. With a message height of 32 and an edit
            // height of 20, the user name is at y 82 and the password at 82 + 20 + 10 = 112.
            passwordY = bottomOf(m_userNameEdit) + 10;
            m_passwordEdit->setPlaceholderText(uiText(CLanguageString::TEXT_PASSWORD));
        } else {
            m_userNameEdit->hide();
            // Removes the placeholder that an 802.1X network shown earlier may have left.
            m_passwordEdit->setPlaceholderText(QString());
        }
        m_passwordEdit->move(kEditX, passwordY);
        m_passwordEdit->clear();
        // Set directly because setChecked(false) below emits stateChanged only if the box was
        // checked. A password typed for another network is cleared before this.
        m_passwordEdit->setEchoMode(QLineEdit::Password);
        if (!is8021xMode(securityMode)) {
            m_passwordEdit->setFocus();
        }
        m_passwordEdit->show();
        m_showPasswordBox->setChecked(false);
        m_showPasswordBox->move(130, bottomOf(m_passwordEdit) + 5);
        m_showPasswordBox->show();
        m_showPasswordLabel->move(160, bottomOf(m_passwordEdit));
        m_showPasswordLabel->show();
        m_ipMessageLabel->move(kTextX, bottomOf(m_passwordEdit) + 40);
        m_ipMessageLabel->show();
        m_ipEdit->move(kEditX, bottomOf(m_ipMessageLabel) + 10);
        m_ipEdit->show();
    }

    const int ipBottom = bottomOf(m_ipEdit);
    // The 40 rows for an error are reserved between the IP edit and the buttons, so a message can
    // appear later without moving anything.
    m_errorLabel->setGeometry(kTextX, ipBottom + 5, kTextWidth, 40);
    m_errorLabel->hide();
    // Centres the pair with a gap of 30 on the 500-pixel page. Widths of 90 for Apply and 110 for
    // Rescan give x 135 and 255, with 135 pixels free on both sides.
    const int applyX = (470 - m_rescanButton->width() - m_applyButton->width()) / 2;
    m_applyButton->move(applyX, ipBottom + 50);
    m_rescanButton->move(applyX + m_applyButton->width() + 30, ipBottom + 50);
    m_applyButton->show();
    m_rescanButton->show();
    // Leaves 20 pixels below the buttons: an IP edit ending at 200 and a button height of 37 give
    // 307. The caller needs this value to paint a background of the same height.
    const int height = ipBottom + 50 + m_applyButton->height() + 20;
    setFixedSize(kPageWidth, height);
    m_messageLabel->show();
    return height;
}

// Uses the SSID and mode stored by showWriteInfo(), not the text on the page, so the record
// belongs to the network the page was laid out for.
void CKestroWriteConnectInfoWidget::slot_SaveButton() {
    WifiKestro_WifApInfo info;
    info.ssid = m_ssid;
    info.securityMode = static_cast<uint8_t>(m_securityMode);
    const QString ipAddress = m_ipEdit->text();
    qCDebug(tarpexUiLog) << "qsIpAddress = " << ipAddress;
    // The hidden edits are passed along too, but the two flags decide whether their text is
    // checked and stored; for mode 0 just the IP address counts.
    const auto problem =
        completeWifiEntry(info, {.needsUserName = is8021xMode(m_securityMode),
                                 .needsPassword = m_securityMode >= 1 && m_securityMode <= 7,
                                 .userName = m_userNameEdit->text(),
                                 .password = m_passwordEdit->text(),
                                 .ipAddress = ipAddress});
    if (problem) {
        showWifiEntryProblem(*problem, *m_passwordEdit, *m_ipEdit, *m_errorLabel);
        // Nothing is emitted on a problem, and the page stays open for another attempt.
        return;
    }
    emit sigSaveKestroZiveSetting(info);
}

void CKestroWriteConnectInfoWidget::slot_ShowPasswordCheckBoxStateChanged(int state) {
    // State 0 is Qt::Unchecked, which masks the password; changing the echo mode leaves the text
    // itself alone.
    m_passwordEdit->setEchoMode(state == 0 ? QLineEdit::Password : QLineEdit::Normal);
}

// Like the rescan slot, this only reports the click: the page does not hide itself or clear its
// input, so that is left to the receiver.
void CKestroWriteConnectInfoWidget::slot_CloseButton() {
    emit sigClose();
}

void CKestroWriteConnectInfoWidget::slot_RescanButton() {
    emit sigRequstSsidListSearch();
}
