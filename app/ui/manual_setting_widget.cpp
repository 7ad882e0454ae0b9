/*
 * Lets the user type in a Wi-Fi network by hand: SSID, security mode, user name, password and
 * device IP. The constructor creates the fields hidden, and updateManualSettingUI then places and
 * shows those that the current mode needs, at positions taken from layoutFor. Choosing another
 * mode only emits a signal; the page is laid out anew when updateManualSettingUI runs with false.
 * Defaults have to be set before a call with true, as that call copies them into the fields.
 * Saving checks the SSID here, leaves the remaining fields to completeWifiEntry, and emits the
 * settings only if both find nothing wrong.
 */
#include "ui/manual_setting_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "core/language_string.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"
#include "ui/image_push_button.h"
#include "ui/kestro_icon_sheet.h"
#include "ui/wifi_entry_check.h"
#include "ui/window_look.h"

namespace {

// Labels end at 40 + 110 = 150, ten pixels before the fields at 160. The fields end at 340, which
// leaves room for the search button at 345.
constexpr int kLabelX = 40;
constexpr int kFieldX = 160;
constexpr int kLabelWidth = 110;
constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 30;
// Only a cap on typing, counted in characters. The real SSID limit is stricter and is checked in
// slot_SaveButton.
constexpr int kWifiTextMaxLength = 256;
// Four groups of three digits and three dots, the longest dotted IPv4 address.
constexpr int kIpMaxLength = 15;
// The SSID field holds 32 bytes: 32 one-byte characters, or 30 bytes of UTF-8 when some
// character needs more than one.
constexpr qsizetype kSsidMaxAsciiLength = 32;
constexpr qsizetype kSsidMaxUtf8Bytes = 30;

// Where the fields go for a security mode: 0, 1 to 4, above 4.
struct ModeLayout {
    int pageHeight;
    int passwordY;  // -1: no password row
    int ipY;
    int buttonY;
};

// Each row added pushes the rest down. A password row at 130 moves the IP field from 130 to 200,
// leaving room for the show-password line. Above mode 4 the user name takes 130, and password, IP
// and buttons each move 40 further. The buttons stay 50 above the bottom: 270 - 220, 330 - 280 and
// 370 - 320.
ModeLayout layoutFor(unsigned int mode) {
    if (mode == 0) {
        return {270, -1, 130, 220};
    }
    if (mode <= 4) {
        return {330, 130, 200, 280};
    }
    return {370, 170, 240, 320};
}

}  // namespace

int CKestroManualSettingWidget::pageHeightFor(unsigned int securityMode) {
    return layoutFor(securityMode).pageHeight;
}

// Rows whose place depends on the mode pass 0 for y and are moved later by updateManualSettingUI.
QLabel* CKestroManualSettingWidget::_makeFieldLabel(unsigned textId, int y) {
    auto* const label = new QLabel(uiText(textId), this);
    label->setStyleSheet(QLatin1String(kFieldLabelStyle));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As high as the field beside it, so the two texts share a middle line.
    label->setFixedSize(kLabelWidth, kFieldHeight);
    label->move(kLabelX, y);
    label->hide();
    return label;
}

CKestroManualSettingWidget::CKestroManualSettingWidget(QWidget* parent)
    : QWidget(parent),
      m_isSupport8021x(CWifiKestroHandler::getInstance()->isSupportWifiSecurity802_1x()),
      m_fontFamily(CSystemUtil::getInstance()->findBestFont()) {
    setStyleSheet(editPageStyleSheet(m_fontFamily));

    m_titleLabel = new QLabel(uiText(CLanguageString::TEXT_MANUAL_SETTING), this);
    m_titleLabel->setStyleSheet(QLatin1String(kPageTitleStyle));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFixedWidth(400);
    m_titleLabel->move(20, 10);
    m_titleLabel->hide();

    m_ssidLabel = _makeFieldLabel(CLanguageString::TEXT_NETWORK_SSID, 50);
    m_ssidEdit = makePageLineEdit(kWifiTextMaxLength, this);
    m_ssidEdit->setGeometry(kFieldX, 50, kFieldWidth, kFieldHeight);

    m_searchButton =
        new CImagePushButton(kestro_icons::piece(kestro_icons::kSearchPiece),
                             kestro_icons::piece(kestro_icons::kSearchHoverPiece), this);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    m_searchButton->move(345, 50);
    m_searchButton->hide();
    connect(m_searchButton, &QPushButton::clicked, this,
            &CKestroManualSettingWidget::slot_SeachSsidListButton);

    m_securityLabel = _makeFieldLabel(CLanguageString::TEXT_SECURITY, 90);
    m_securityComboBox = new QComboBox(this);
    m_securityComboBox->setStyleSheet(QStringLiteral(
        "QComboBox{font: 13px;color: #FFFFFF;selection-color: #A0A0A0;background-color: "
        "#A0A0A0;selection-background-color: #A0A0A0;border-style: none;}QComboBox "
        "QAbstractItemView::item {min-height: 30px;font: 13px;}"));
    auto* const listView = new QListView(m_securityComboBox);
    QFont listFont(m_fontFamily);
    listFont.setPixelSize(13);
    listFont.setBold(true);
    listView->setFont(listFont);
    m_securityComboBox->setView(listView);
    const CLanguageString* const strings = CLanguageString::getInstance();
    // Each item carries its mode number as data, because index and mode differ: index 2 is mode 4
    // and index 3 is mode 7. Code that needs the mode has to read the data, not the index.
    m_securityComboBox->addItem(uiText(CLanguageString::TEXT_NONE), 0u);
    m_securityComboBox->addItem(strings->getSecurityModeString(1), 1u);
    m_securityComboBox->addItem(strings->getSecurityModeString(4), 4u);
    // Without this entry no mode above 4 can be chosen, and the user name row stays hidden.
    if (m_isSupport8021x) {
        m_securityComboBox->addItem(strings->getSecurityModeString(7), 7u);
    }
    m_securityComboBox->setCurrentIndex(0);
    m_securityComboBox->setGeometry(kFieldX, 90, kFieldWidth, kFieldHeight);
    m_securityComboBox->hide();
    // Connected after the list is filled and the first entry chosen, so building the box does not
    // emit a mode change.
    connect(m_securityComboBox, &QComboBox::currentIndexChanged, this,
            &CKestroManualSettingWidget::slot_SecurityComboBoxCurrentIndexChanged);

    m_userNameLabel = _makeFieldLabel(CLanguageString::TEXT_SECURITY_MODE_USER_NAME, 130);
    m_userNameEdit = makePageLineEdit(kWifiTextMaxLength, this);
    m_userNameEdit->setGeometry(kFieldX, 130, kFieldWidth, kFieldHeight);
    m_passwordLabel = _makeFieldLabel(CLanguageString::TEXT_PASSWORD, 130);
    m_passwordEdit = makePageLineEdit(kWifiTextMaxLength, this);
    m_passwordEdit->setFixedSize(kFieldWidth, kFieldHeight);
    m_showPasswordBox = new QCheckBox(this);
    m_showPasswordBox->setFixedSize(20, 20);
    m_showPasswordBox->hide();
    connect(m_showPasswordBox, &QCheckBox::stateChanged, this,
            &CKestroManualSettingWidget::slot_ShowPasswordCheckBoxStateChanged);
    m_showPasswordLabel = _makeFieldLabel(CLanguageString::TEXT_SHOW_PASSWORD, 0);
    m_showPasswordLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_showPasswordLabel->setFixedWidth(280);

    m_ipLabel = _makeFieldLabel(CLanguageString::TEXT_DEVICE_IP, 0);
    m_ipEdit = makePageLineEdit(kIpMaxLength, this);
    m_ipEdit->setEchoMode(QLineEdit::Normal);
    m_ipEdit->setFixedSize(kFieldWidth, kFieldHeight);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setStyleSheet(QLatin1String(kErrorTextStyle));
    m_errorLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFixedWidth(460);
    m_errorLabel->hide();

    m_exitButton = new QPushButton(uiText(CLanguageString::TEXT_EXIT), this);
    m_exitButton->setCursor(Qt::PointingHandCursor);
    m_exitButton->hide();
    connect(m_exitButton, &QPushButton::clicked, this,
            &CKestroManualSettingWidget::slot_ExitButton);
    m_saveButton = new QPushButton(uiText(CLanguageString::TEXT_SAVE), this);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->hide();
    connect(m_saveButton, &QPushButton::clicked, this,
            &CKestroManualSettingWidget::slot_SaveButton);
}

// Only stores the values; the fields change at the next updateManualSettingUI(true).
void CKestroManualSettingWidget::setKestroZiveWifiApDefaultInfo(const QString& ssid,
                                                                const QString& ip) {
    m_defaultSsid = ssid;
    m_defaultIp = ip;
}

// With reset true the fields return to the defaults and the mode to 0. With false the typed text
// stays and only the layout follows the mode now chosen in the box.
void CKestroManualSettingWidget::updateManualSettingUI(bool reset) {
    m_exitButton->adjustSize();
    m_saveButton->adjustSize();
    // Centres both buttons and the 30-pixel gap between them in 500 pixels, after adjustSize() has
    // fitted them to the translated texts. With widths 80 and 90, exitX is (470 - 170) / 2 = 150
    // and save starts at 260 and ends at 350, leaving 150 on either side.
    const int exitX = (470 - m_exitButton->width() - m_saveButton->width()) / 2;

    m_titleLabel->show();
    m_ssidLabel->show();
    m_ssidEdit->setFocus();
    m_ssidEdit->show();
    m_searchButton->show();
    m_securityLabel->show();

    unsigned int mode = 0;
    if (reset) {
        m_ssidEdit->setText(m_defaultSsid);
        m_ipEdit->setText(m_defaultIp);
        {
            // The reset is no user's choice of a mode: it reports nothing.
            const QSignalBlocker blocker(m_securityComboBox);
            m_securityComboBox->setCurrentIndex(0);
        }
        m_userNameEdit->clear();
        m_passwordEdit->clear();
        // Set directly because setChecked(false) emits nothing when the box is already unchecked,
        // and the slot that changes the echo mode would then not run.
        m_passwordEdit->setEchoMode(QLineEdit::Password);
        m_showPasswordBox->setChecked(false);
    } else {
        mode = m_securityComboBox->currentData().toUInt();
    }
    m_securityComboBox->show();
    qCDebug(tarpexUiLog) << "m_pSecurityComboBox->currentIndex()="
                         << m_securityComboBox->currentIndex();

    const ModeLayout layout = layoutFor(mode);
    setFixedSize(kPageWidth, layout.pageHeight);
    const bool hasUserName = mode > 4;
    m_userNameLabel->setVisible(hasUserName);
    m_userNameEdit->setVisible(hasUserName);
    const bool hasPassword = layout.passwordY >= 0;
    if (hasPassword) {
        m_passwordLabel->move(kLabelX, layout.passwordY);
        m_passwordEdit->move(kFieldX, layout.passwordY);
        // The box is 20 high and its label 30, so offsets of 35 and 30 give both the same middle
        // line, 45 below passwordY.
        m_showPasswordBox->move(165, layout.passwordY + 35);
        m_showPasswordLabel->move(185, layout.passwordY + 30);
    }
    m_passwordLabel->setVisible(hasPassword);
    m_passwordEdit->setVisible(hasPassword);
    m_showPasswordBox->setVisible(hasPassword);
    m_showPasswordLabel->setVisible(hasPassword);

    m_ipLabel->move(kLabelX, layout.ipY);
    m_ipEdit->move(kFieldX, layout.ipY);
    // Fills the 40 pixels directly below the IP field's row and ends no lower than the top of the
    // buttons. A message from an earlier save is hidden again a few lines down.
    m_errorLabel->setGeometry(20, layout.ipY + 40, 460, 40);
    m_exitButton->move(exitX, layout.buttonY);
    m_saveButton->move(exitX + m_exitButton->width() + 30, layout.buttonY);
    m_ipLabel->show();
    m_ipEdit->show();
    m_errorLabel->hide();
    m_exitButton->show();
    m_saveButton->show();
}

void CKestroManualSettingWidget::slot_SecurityComboBoxCurrentIndexChanged(int index) {
    const unsigned int mode = m_securityComboBox->itemData(index).toUInt();
    qCDebug(tarpexUiLog, "slot_SecurityComboBoxCurrentIndexChanged : securityMode = %d", mode);
    emit sigManualSettingChangeSecurityMode(mode);
}

void CKestroManualSettingWidget::slot_ShowPasswordCheckBoxStateChanged(int state) {
    // State 0 is Qt::Unchecked, which masks the password; any other state shows it as plain text.
    m_passwordEdit->setEchoMode(state == 0 ? QLineEdit::Password : QLineEdit::Normal);
}

void CKestroManualSettingWidget::slot_SeachSsidListButton() {
    emit sigRequstSsidListSearch();
}

void CKestroManualSettingWidget::slot_ExitButton() {
    emit sigExitManualSettingUI();
}

void CKestroManualSettingWidget::_showError(unsigned textId) {
    m_errorLabel->setText(uiText(textId));
    m_errorLabel->show();
}

void CKestroManualSettingWidget::slot_SaveButton() {
    QString ssid = m_ssidEdit->text();
    const unsigned int mode = m_securityComboBox->currentData().toUInt();
    const qsizetype length = ssid.size();
    const qsizetype utf8Length = ssid.toUtf8().size();
    // The text for an SSID left empty. The length checks below replace it and clear ssid, so a
    // single isEmpty() test catches all three cases.
    unsigned errorText = CLanguageString::TEXT_INVALID_SSID;
    WifiKestro_WifApInfo info;
    info.securityMode = static_cast<uint8_t>(mode);
    qCDebug(tarpexUiLog, "slot_SaveButton : ssidLen = %d, ssidUtf8Len = %d",
            static_cast<int>(length), static_cast<int>(utf8Length));

    // The two lengths are equal only when each character takes one byte in UTF-8. So 32 plain
    // letters pass and 33 are refused, while ten characters of three bytes make 30 bytes and pass,
    // and eleven make 33 and are refused.
    if (length == utf8Length) {
        if (length > kSsidMaxAsciiLength) {
            ssid.clear();
            errorText = CLanguageString::TEXT_SSID_OVER_LENGTH_32;
        }
    } else if (utf8Length > kSsidMaxUtf8Bytes) {
        ssid.clear();
        errorText = CLanguageString::TEXT_SSID_TO_LONG;
    }
    if (ssid.isEmpty()) {
        // Empties the field too, so a refused SSID has to be typed again from the start.
        m_ssidEdit->clear();
        _showError(errorText);
        return;
    }
    info.ssid = ssid;
    // The flags follow the mode: 0 needs neither, 1 to 4 a password, above 4 a user name as well.
    // The texts are passed in each case, even from hidden fields, so the flags have to say which
    // ones count.
    const auto problem = completeWifiEntry(info, {.needsUserName = mode > 4,
                                                  .needsPassword = mode >= 1,
                                                  .userName = m_userNameEdit->text(),
                                                  .password = m_passwordEdit->text(),
                                                  .ipAddress = m_ipEdit->text()});
    if (problem) {
        showWifiEntryProblem(*problem, *m_passwordEdit, *m_ipEdit, *m_errorLabel);
        return;
    }
    emit sigSaveKestroZiveSetting(info);
}
