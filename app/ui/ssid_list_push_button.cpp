/*
 * Turns one scanned network into a clickable row. The button keeps the network's record and, when
 * clicked, reports its name and security mode. Separate functions map strength and security mode
 * to an icon and a text, and ssidRowImage paints them with the name into one picture, which the
 * caller sets as the button's icon.
 */
#include "ui/ssid_list_push_button.h"

#include <QDebug>
#include <QPainter>

#include "core/language_string.h"
#include "core/tarpex_log_categories.h"
#include "ui/kestro_icon_sheet.h"

CKestroSsidListPushButton::CKestroSsidListPushButton(const WifiKestro_SSID_Info& entry,
                                                     QWidget* parent)
    : QPushButton(parent), m_entry(entry) {
    // The plain clicked signal does not say which network was chosen, so the slot adds that from
    // the record.
    connect(this, &QPushButton::clicked, this, &CKestroSsidListPushButton::slot_clickButton);
}

void CKestroSsidListPushButton::slot_clickButton() {
    qCDebug(tarpexUiLog) << "qsSsid =" << m_entry.ssid << ", securityMode=" << m_entry.securityMode;
    emit sigSelectSsid(m_entry.ssid, m_entry.securityMode);
}

// The limits are exclusive: 51 gives level 4, but 50 gives 3. Any strength above 0 gives at least
// 1, so level 0 means a strength of exactly 0.
int ssidSignalLevel(uint8_t strength) {
    if (strength > 50) {
        return 4;
    }
    if (strength > 40) {
        return 3;
    }
    if (strength > 30) {
        return 2;
    }
    return strength > 0 ? 1 : 0;
}

namespace {

QString securityText(uint8_t securityMode) {
    // The order has to follow the mode numbers from 1 on, since the mode less one is the index:
    // mode 1 gives the WEP text and mode 7 the last one.
    static constexpr unsigned kTexts[] = {
        CLanguageString::TEXT_WEP_PROTECT,         CLanguageString::TEXT_WPA_PROTECT,
        CLanguageString::TEXT_WPA2_PROTECT,        CLanguageString::TEXT_WPA_WPA2_PROTECT,
        CLanguageString::TEXT_WPA_802_PROTECT,     CLanguageString::TEXT_WPA2_802_PROTECT,
        CLanguageString::TEXT_WPA_WPA2_802_PROTECT};
    // Mode 0 and modes above 7 have no text; checking first also keeps the index inside the table.
    if (securityMode < 1 || securityMode > std::size(kTexts)) {
        return QString();
    }
    return CLanguageString::getInstance()->getMultiStr(kTexts[securityMode - 1]);
}

QFont rowFont(const QString& fontFamily, QFont::Weight weight) {
    QFont font(fontFamily);
    font.setPixelSize(13);
    font.setWeight(weight);
    return font;
}

}  // namespace

QPixmap ssidRowImage(const WifiKestro_SSID_Info& entry, const QString& fontFamily) {
    QPixmap image(450, 65);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(400, 10,
                       kestro_icons::piece(kestro_icons::signalRect(ssidSignalLevel(entry.strength),
                                                                    entry.securityMode != 0)));
    painter.setFont(rowFont(fontFamily, QFont::Bold));
    painter.setPen(QColor(255, 255, 255));
    // The y value is the baseline of the text, not its top. The name stays at 20 even when the
    // security line below is left out.
    painter.drawText(30, 20, entry.ssid);
    const QString security = securityText(entry.securityMode);
    if (!security.isEmpty()) {
        painter.setFont(rowFont(fontFamily, QFont::Normal));
        painter.setPen(QColor(196, 196, 196));
        painter.drawText(30, 45, security);
    }
    return image;
}
