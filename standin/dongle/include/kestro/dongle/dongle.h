// The dongle stand-in: serves the keypad and Wi-Fi HID interfaces of one plugged device of the
// simulated machine. What the dongle answers is up to the handlers; this class is the transport:
// it can be unplugged (every host read fails) and plugged in again.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "kestro/dongle/hid_endpoint.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"

namespace kestro::dongle {

struct DongleHandlers {
    HidEndpoint::OutputHandler keypadOutput;  // output reports written to the keypad interface
    HidEndpoint::OutputHandler wifiOutput;    // output reports written to the Wi-Fi interface
};

class Dongle {
  public:
    // Serves the HID interfaces of `device` on `machine`; starts plugged unless told not to.
    Dongle(const machine::Machine& machine, const machine::PlugResult& device,
           DongleHandlers handlers, bool startPlugged = true);
    ~Dongle();
    Dongle(const Dongle&) = delete;
    Dongle& operator=(const Dongle&) = delete;

    void plug();
    void unplug();
    bool plugged() const { return ioThread_.joinable(); }

    // Sends an input report to the hosts that opened the interface; the number of hosts reached
    // (0 also when the dongle has no such interface).
    int sendKeypadReport(std::span<const uint8_t> report);
    int sendWifiReport(std::span<const uint8_t> report);

    // The interfaces themselves, null when the dongle has none of that kind.
    HidEndpoint* keypad() const { return keypad_.get(); }
    HidEndpoint* wifi() const { return wifi_.get(); }

    bool hasKeypad() const { return keypad_ != nullptr; }
    bool hasWifi() const { return wifi_ != nullptr; }

  private:
    void serve(std::stop_token stop);
    std::vector<HidEndpoint*> endpoints() const;

    std::unique_ptr<HidEndpoint> keypad_;
    std::unique_ptr<HidEndpoint> wifi_;
    int wakePipe_[2] = {-1, -1};
    std::jthread ioThread_;
};

}  // namespace kestro::dongle
