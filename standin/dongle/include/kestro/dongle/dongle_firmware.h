// A whole dongle stand-in with its firmware: the HID transport of one plugged device of the
// simulated machine, its Wi-Fi module (when the device has one) and its keypad, sharing one timer
// thread that runs on the machine's clock. Tests script the two parts through wifi() and
// keypad(); kestro-dongle serves one of these.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kestro/dongle/dongle.h"
#include "kestro/dongle/keypad_firmware.h"
#include "kestro/dongle/wifi_firmware.h"
#include "kestro/machine/machine.h"
#include "kestro/machine/topology.h"

namespace kestro::dongle {

class Scheduler;

struct DongleSetup {
    WifiSetup wifi;
    // Receiver ports in addition to those of the machine description (these win).
    std::vector<machine::ReceiverPort> receivers;
};

// The module name a Wi-Fi interface of `productId` reports: VX10, VX15, VX20 or VX25.
std::string moduleNameFor(uint16_t productId);

class DongleFirmware {
  public:
    // Serves `device` of `machine`; starts plugged in.
    DongleFirmware(const machine::Machine& machine, const machine::PlugResult& device,
                   DongleSetup setup = {});
    ~DongleFirmware();
    DongleFirmware(const DongleFirmware&) = delete;
    DongleFirmware& operator=(const DongleFirmware&) = delete;

    // Pulled out: every host read fails, tunnel connections, LED state and pending timelines and
    // delayed answers are gone. Plugged in: the Wi-Fi module starts again from its kept settings.
    void unplug();
    void plug();
    bool plugged() const;
    // Waits until the dongle is plugged in (or out, with `in` false); false on time-out. A
    // firmware image restarts the dongle on its own.
    bool waitUntilPlugged(bool in, std::chrono::milliseconds timeout) const;

    // Goes up when the dongle leaves the machine for a restart and again when it is back: odd
    // while it is away. A restart takes the USB device that holds the Wi-Fi interface off the
    // machine description and puts it back, as a real device re-enumerates.
    uint64_t restartPhase() const;

    // Null when the device has no such interface.
    WifiFirmware* wifi() const { return wifi_.get(); }
    KeypadFirmware* keypad() const { return keypad_.get(); }
    Dongle& transport() const { return *dongle_; }

  private:
    std::optional<uint16_t> loopbackPortOf(const std::string& address, uint16_t port) const;
    void unplugSoon();
    void restartSoon();
    void leaveMachine();
    void returnToMachine();

    const machine::Machine machine_;
    const std::vector<machine::ReceiverPort> receivers_;
    const MachineDuration restartTime_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<WifiFirmware> wifi_;
    std::unique_ptr<KeypadFirmware> keypad_;
    std::unique_ptr<Dongle> dongle_;
    mutable std::mutex powerMutex_;  // one plug or unplug at a time
    mutable std::condition_variable powerChanged_;
    std::string wifiNodeId_;
    std::optional<machine::DepartedDevice> departed_;  // while away for a restart
    std::atomic<uint64_t> restartPhase_{0};
};

}  // namespace kestro::dongle
