// The user-interface texts of the program. Every window and page asks for its texts by id; the
// text is the translation of the id's key in the translation context "CLanguageString" of the
// installed translator, so the English translation must be installed for English texts to
// appear.
#pragma once

#include <QObject>
#include <QString>

class DongleFirmwareFacts;

// Each text id in order; the position in the list is the id.
#define KESTRO_LANGUAGE_TEXT_KEYS(KEY)                \
    KEY(TEXT_DOWNLOADING)                             \
    KEY(TEXT_CURRENT_PROGRESS)                        \
    KEY(TEXT_EXIT)                                    \
    KEY(TEXT_RETRY)                                   \
    KEY(TEXT_INSTALLING)                              \
    KEY(TEXT_INSTALL_FAILED)                          \
    KEY(TEXT_PAIRING_FAILED_TITLE)                    \
    KEY(TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD) \
    KEY(TEXT_PAIRING_FAILED_INFO)                     \
    KEY(TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING)        \
    KEY(TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE)   \
    KEY(TEXT_PAIRING_FAILED_REPAIR)                   \
    KEY(TEXT_KESTRO_WIFI_CONNECTING)                  \
    KEY(TEXT_KESTRO_SCAN_SSID_LIST_INFO)              \
    KEY(TEXT_KESTRO_SCAN_ADD)                         \
    KEY(TEXT_KESTRO_SCAN_SCAN)                        \
    KEY(TEXT_SAVE)                                    \
    KEY(TEXT_CANCEL)                                  \
    KEY(TEXT_WEP_PROTECT)                             \
    KEY(TEXT_WPA_PROTECT)                             \
    KEY(TEXT_WPA2_PROTECT)                            \
    KEY(TEXT_WPA_WPA2_PROTECT)                        \
    KEY(TEXT_WPA_802_PROTECT)                         \
    KEY(TEXT_WPA2_802_PROTECT)                        \
    KEY(TEXT_WPA_WPA2_802_PROTECT)                    \
    KEY(TEXT_MANUAL_SETTING)                          \
    KEY(TEXT_NONE)                                    \
    KEY(TEXT_NETWORK_SSID)                            \
    KEY(TEXT_SECURITY)                                \
    KEY(TEXT_IP_ADDRESS)                              \
    KEY(TEXT_REQUIRED_INFORMATION)                    \
    KEY(TEXT_REQUIRED_MSG)                            \
    KEY(TEXT_802_REQUIRED_MSG)                        \
    KEY(TEXT_COMFIRM_IP_ADDRESS)                      \
    KEY(TEXT_DEVICE_IP_MSG)                           \
    KEY(TEXT_DEVICE_IP)                               \
    KEY(TEXT_PASSWORD)                                \
    KEY(TEXT_SHOW_PASSWORD)                           \
    KEY(TEXT_RESCAN)                                  \
    KEY(TEXT_APPLY)                                   \
    KEY(TEXT_SSID_OVER_LENGTH_32)                     \
    KEY(TEXT_SSID_TO_LONG)                            \
    KEY(TEXT_INVALID_SSID)                            \
    KEY(TEXT_INVALID_PASSWORD)                        \
    KEY(TEXT_INVALID_IP)                              \
    KEY(TEXT_CLOSE)                                   \
    KEY(TEXT_DOWNLOADING_PACKAGE)                     \
    KEY(TEXT_KESTRO_PORT_FAILED)                      \
    KEY(TEXT_KESTRO_REQUIRE_DRIVER)                   \
    KEY(TEXT_KESTRO_NO_DRIVER)                        \
    KEY(TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE)         \
    KEY(TEXT_DOWNLOAD)                                \
    KEY(TEXT_INSTALL)                                 \
    KEY(TEXT_ENTER_PW_TITLE)                          \
    KEY(TEXT_ENTER_PW_ERROR)                          \
    KEY(TEXT_OK)                                      \
    KEY(TEXT_CONNECT_FAILED)                          \
    KEY(TEXT_INCOMPATIBLE_SOFTWARE)                   \
    KEY(TEXT_SAVING)                                  \
    KEY(TEXT_LAUNCH_APPLICATION)                      \
    KEY(TEXT_KESTRO_ZIVE_VX30)                        \
    KEY(TEXT_SECURITY_MODE_USER_NAME)                 \
    KEY(TEXT_INVALID_USER_NAME)                       \
    KEY(TEXT_DOWNLOAD_INFO_1)                         \
    KEY(TEXT_DOWNLOAD_INFO_2)                         \
    KEY(TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1)             \
    KEY(TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2)             \
    KEY(TEXT_VERSION)                                 \
    KEY(TEXT_FIRMWARE_VERSION)

class CLanguageString : public QObject {
    Q_OBJECT

  public:
#define KESTRO_LANGUAGE_TEXT_ENUMERATOR(key) key,
    enum TextId : unsigned {
        KESTRO_LANGUAGE_TEXT_KEYS(KESTRO_LANGUAGE_TEXT_ENUMERATOR) TEXT_ID_COUNT
    };
#undef KESTRO_LANGUAGE_TEXT_ENUMERATOR

    static CLanguageString* getInstance();

    // The key of a text id; null for an id outside the table.
    static const char* textKey(unsigned id);

    // The translation of the id's key; an empty text for an id outside the table.
    QString getMultiStr(unsigned id) const;

    // The security-mode word of the manual-setting page's choices (Wi-Fi security modes 1 to 7;
    // the three 802.1X modes share one word); empty for any other mode.
    QString getSecurityModeString(int securityMode) const;

    // The security-mode word inside the enterprise-authentication message; empty for any mode
    // other than 1 to 7.
    QString getSecurityModeStringForMsg(int securityMode) const;

    // The software information: the program version, then the dongle's firmware version and its
    // Wi-Fi MAC address when the dongle has reported them, one per line. `width` receives the
    // width in pixels of the widest line in the given font.
    QString getSoftwareInfo(const QString& fontFamily, int pixelSize, int& width,
                            const DongleFirmwareFacts& dongle) const;

  private:
    CLanguageString() = default;
};

static_assert(CLanguageString::TEXT_KESTRO_ZIVE_VX30 == 60);
static_assert(CLanguageString::TEXT_ID_COUNT == 69);
