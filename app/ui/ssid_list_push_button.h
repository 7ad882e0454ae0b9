// One row of the scan list: a button that shows one network (its name, its security and its
// signal level) and reports the network when clicked.
#pragma once

#include <QPushButton>

#include "core/wifi_kestro_records.h"

class QLabel;

class CKestroSsidListPushButton : public QPushButton {
    Q_OBJECT

  public:
    CKestroSsidListPushButton(const WifiKestro_SSID_Info& entry, QWidget* parent);

    const WifiKestro_SSID_Info& entry() const { return m_entry; }

  signals:
    void sigSelectSsid(QString qsSsid, unsigned char securityMode);

  public slots:
    void slot_clickButton();

  private:
    WifiKestro_SSID_Info m_entry;
};

// A row of the list: the separator line above it and its button.
struct SsidButtonUITag {
    QLabel* separator = nullptr;
    CKestroSsidListPushButton* button = nullptr;
};

// The signal level 0 to 4 of a strength.
int ssidSignalLevel(uint8_t strength);

// The 450 x 65 picture of a row: the signal icon (with a padlock unless the network is open),
// the SSID and, for secured networks, the security text.
QPixmap ssidRowImage(const WifiKestro_SSID_Info& entry, const QString& fontFamily);
