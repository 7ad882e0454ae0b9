// Devices plugged into a test's simulated machine, each with HID interfaces served by the dongle
// firmware stand-in, and the KestroOne interface paths the tool finds them by.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"

namespace kestro::test {

class ServedDongles {
  public:
    // Plugs a device of `shape` with `drive` ("E"; empty for none) and the serial "SN" plus the
    // drive (or "one<n>"), and serves it when it has HID interfaces; null when it has none.
    dongle::DongleFirmware* plug(TemporaryMachine& machine, machine::Shape shape,
                                 const std::string& drive, dongle::WifiSetup setup = {});
    void clear() { m_dongles.clear(); }

  private:
    std::map<std::string, std::unique_ptr<dongle::DongleFirmware>> m_dongles;
};

// The Wi-Fi interface path of the KestroOne device with product id `pid` as the HID search finds
// it; empty when there is none.
QString kestroOneWifiPath(int32_t pid);

}  // namespace kestro::test
