/*
 * Supplies interface texts by id, the words for Wi-Fi security modes and a text block with version
 * details. An id indexes a table of key names built from the same macro list as the TextId enum,
 * so the two stay in step. Qt's installed translators turn the key into text at each call, so a
 * newly installed translator shows from the next call on. getSoftwareInfo builds its lines from
 * these texts and measures them as it goes.
 */
#include "core/language_string.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <array>

#include "core/dongle_firmware_facts.h"
#include "core/program_version.h"

namespace {

constexpr char kTranslationContext[] = "CLanguageString";

// Turns a list entry into its own name as a string: index 0 holds "TEXT_DOWNLOADING".
#define KESTRO_LANGUAGE_TEXT_KEY_STRING(key) #key,
constexpr std::array<const char*, CLanguageString::TEXT_ID_COUNT> kTextKeys{
    KESTRO_LANGUAGE_TEXT_KEYS(KESTRO_LANGUAGE_TEXT_KEY_STRING)};
#undef KESTRO_LANGUAGE_TEXT_KEY_STRING

// Wi-Fi security modes: 0 none, 1 WEP, 2 WPA, 3 WPA2, 4 WPA/WPA2, then the same three WPA modes
// with 802.1X authentication.
constexpr std::array<const char*, 8> kSecurityModeWords{"",         "WEP",    "WPA",    "WPA2",
                                                        "WPA/WPA2", "802.1x", "802.1x", "802.1x"};
// Modes 5 to 7 keep their WPA variant here: mode 6 gives "WPA2", where the table above gives
// "802.1x".
constexpr std::array<const char*, 8> kSecurityModeWordsForMessage{
    "", "WEP", "WPA", "WPA2", "WPA/WPA2", "WPA", "WPA2", "WPA/WPA2"};

template <size_t N>
QString securityModeWord(const std::array<const char*, N>& words, int securityMode) {
    if (securityMode < 0 || static_cast<size_t>(securityMode) >= words.size()) {
        return QString();
    }
    return QString::fromLatin1(words[static_cast<size_t>(securityMode)]);
}

// The firmware line names the Wi-Fi dongle family, not the plugged model.
constexpr char kFirmwareFamilyName[] = "KestroZive";

}  // namespace

CLanguageString* CLanguageString::getInstance() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static CLanguageString* const instance = new CLanguageString;
    return instance;
}

const char* CLanguageString::textKey(unsigned id) {
    return id < kTextKeys.size() ? kTextKeys[id] : nullptr;
}

QString CLanguageString::getMultiStr(unsigned id) const {
    const char* key = textKey(id);
    if (key == nullptr) {
        return QString();
    }
    return QCoreApplication::translate(kTranslationContext, key);
}

QString CLanguageString::getSecurityModeString(int securityMode) const {
    return securityModeWord(kSecurityModeWords, securityMode);
}

QString CLanguageString::getSecurityModeStringForMsg(int securityMode) const {
    return securityModeWord(kSecurityModeWordsForMessage, securityMode);
}

QString CLanguageString::getSoftwareInfo(const QString& fontFamily, int pixelSize, int& width,
                                         const DongleFirmwareFacts& dongle) const {
    QFont font(fontFamily);
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);

    QString info = QStringLiteral("%1 %2").arg(getMultiStr(TEXT_VERSION),
                                               QString::fromLatin1(kProgramVersion));
    width = metrics.horizontalAdvance(info);
    // Each line is measured without its line break and the maximum is kept: 120, 200 and 150
    // pixels give 200.
    const auto appendLine = [&](const QString& line) {
        info += QLatin1Char('\n') + line;
        width = std::max(width, metrics.horizontalAdvance(line));
    };

    const QString firmwareVersion = dongle.firmwareVersion();
    if (!firmwareVersion.isEmpty()) {
        // The inner arg puts the family name into the translated text before the outer one joins
        // it with the version.
        appendLine(QStringLiteral("%1 %2").arg(
            getMultiStr(TEXT_FIRMWARE_VERSION).arg(QLatin1String(kFirmwareFamilyName)),
            firmwareVersion));
    }
    const QString macAddress = dongle.wifiMacAddress();
    if (!macAddress.isEmpty()) {
        appendLine(QStringLiteral("MAC Address %1").arg(macAddress));
    }
    return info;
}
