#include "kestro/dongle/dongle_firmware.h"

#include <stdexcept>

#include "scheduler.h"

namespace kestro::dongle {

namespace {

const machine::Node* wifiNodeOf(const machine::Machine& machine,
                                const machine::PlugResult& device) {
    for (const std::string& id : device.hidIds) {
        const machine::Node* node = machine.find(id);
        if (node != nullptr && node->inputReportLength == machine::kWifiReportLength) {
            return node;
        }
    }
    return nullptr;
}

// A locally administered address that stays the same for the same device.
MacAddress macFor(const machine::Node& node) {
    uint32_t hash = 2166136261u;
    for (char c : node.instanceId) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return {0x02,
            0x05,
            0xDD,
            static_cast<uint8_t>(hash >> 16),
            static_cast<uint8_t>(hash >> 8),
            static_cast<uint8_t>(hash)};
}

}  // namespace

std::string moduleNameFor(uint16_t productId) {
    switch (productId) {
        case 0xE004:
            return "VX10";
        case 0xE009:
            return "VX15";
        case 0xE015:
            return "VX25";
        default:
            return "VX20";
    }
}

DongleFirmware::DongleFirmware(const machine::Machine& machine, const machine::PlugResult& device,
                               DongleSetup setup)
    : machine_(machine),
      receivers_(std::move(setup.receivers)),
      restartTime_(setup.wifi.restartTime),
      scheduler_(std::make_unique<Scheduler>(machine.timeFactor())) {
    auto later = [this](MachineDuration delay, std::function<void()> task) {
        scheduler_->after(delay, std::move(task));
    };
    if (const machine::Node* node = wifiNodeOf(machine, device)) {
        wifiNodeId_ = node->id;
        WifiSetup wifi = std::move(setup.wifi);
        if (wifi.moduleName.empty()) {
            wifi.moduleName = moduleNameFor(node->productId);
        }
        if (!wifi.mac) {
            wifi.mac = macFor(*node);
        }
        wifi_ = std::make_unique<WifiFirmware>(
            std::move(wifi),
            WifiFirmware::Wiring{
                .send = [this](std::span<const uint8_t> frame) { dongle_->sendWifiReport(frame); },
                .later = later,
                .loopbackPortOf = [this](const std::string& address,
                                         uint16_t port) { return loopbackPortOf(address, port); },
                .unplug = [this] { unplugSoon(); },
                .restart = [this] { restartSoon(); }});
    }
    keypad_ = std::make_unique<KeypadFirmware>(KeypadFirmware::Wiring{
        .send = [this](std::span<const uint8_t> report) { dongle_->sendKeypadReport(report); },
        .later = later});
    DongleHandlers handlers{.keypadOutput = [this](auto report) { keypad_->handleOutput(report); }};
    if (wifi_) {
        handlers.wifiOutput = [this](auto report) { wifi_->handleOutput(report); };
    }
    dongle_ = std::make_unique<Dongle>(machine, device, std::move(handlers), false);
    if (!dongle_->hasKeypad()) {
        keypad_.reset();
    }
    plug();
}

DongleFirmware::~DongleFirmware() {
    // The timer thread first: a restart that runs on it could plug the dongle in again.
    scheduler_->stop();
    unplug();
    if (departed_) {
        returnToMachine();  // stopped during a restart: the device stays as it was listed
    }
}

void DongleFirmware::plug() {
    std::lock_guard lock(powerMutex_);
    if (dongle_->plugged()) {
        return;
    }
    if (wifi_) {
        wifi_->powerOn();
    }
    dongle_->plug();
    powerChanged_.notify_all();
}

void DongleFirmware::unplug() {
    std::lock_guard lock(powerMutex_);
    if (!dongle_->plugged()) {
        return;
    }
    dongle_->unplug();
    scheduler_->cancelAll();
    if (wifi_) {
        wifi_->powerOff();
    }
    if (keypad_) {
        keypad_->powerOff();
    }
    powerChanged_.notify_all();
}

bool DongleFirmware::plugged() const {
    std::lock_guard lock(powerMutex_);
    return dongle_->plugged();
}

bool DongleFirmware::waitUntilPlugged(bool in, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(powerMutex_);
    return powerChanged_.wait_for(lock, timeout, [&] { return dongle_->plugged() == in; });
}

// Plugging happens on the timer thread: the module asks from the I/O thread, which unplug()
// joins.
void DongleFirmware::unplugSoon() {
    scheduler_->after(MachineDuration::zero(), [this] { unplug(); });
}

// The device leaves the description before its interfaces close, and its interfaces serve
// again before it is back: a host never finds a listed interface that nobody serves.
void DongleFirmware::restartSoon() {
    scheduler_->after(MachineDuration::zero(), [this] {
        leaveMachine();
        unplug();
        scheduler_->after(restartTime_, [this] {
            plug();
            returnToMachine();
        });
    });
}

uint64_t DongleFirmware::restartPhase() const {
    return restartPhase_.load();
}

void DongleFirmware::leaveMachine() {
    ++restartPhase_;
    if (!machine_.hasFolder() || wifiNodeId_.empty()) {
        return;
    }
    machine::updateDescription(machine_.root(), [&](machine::Machine& current) {
        departed_ = current.removeDeviceOf(wifiNodeId_);
        return departed_.has_value();
    });
}

void DongleFirmware::returnToMachine() {
    if (departed_) {
        machine::updateDescription(machine_.root(), [&](machine::Machine& current) {
            current.restore(*departed_);
            return true;
        });
        departed_.reset();
    }
    ++restartPhase_;
}

// The machine description is read again for every connection, so a mapping added while the
// dongle runs (a server started later) is found.
std::optional<uint16_t> DongleFirmware::loopbackPortOf(const std::string& address,
                                                       uint16_t port) const {
    for (const machine::ReceiverPort& mapping : receivers_) {
        if (mapping.address == address && mapping.port == port) {
            return mapping.loopbackPort;
        }
    }
    if (machine_.hasFolder()) {
        try {
            return machine::Machine::load(machine_.root()).loopbackPortOf(address, port);
        } catch (const std::runtime_error&) {
            // The description is being replaced: the copy taken at the start answers.
        }
    }
    return machine_.loopbackPortOf(address, port);
}

}  // namespace kestro::dongle
