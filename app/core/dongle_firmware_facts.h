// What the plugged Wi-Fi dongle has told the program about itself, as far as the software
// information shows it. The Wi-Fi dongle handler provides it; each text stays empty until the
// dongle has reported it.
#pragma once

#include <QString>

class DongleFirmwareFacts {
  public:
    virtual ~DongleFirmwareFacts() = default;

    virtual QString firmwareVersion() const = 0;
    virtual QString wifiMacAddress() const = 0;
};
