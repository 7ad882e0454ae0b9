// The Wi-Fi link engine against the dongle firmware stand-in on a simulated machine: a fast
// machine with one Wi-Fi dongle, the engine started for its volume, the response codes the
// engine gives, and bounded waits on them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"
#include "tessaro/kestro_wifi.h"

namespace kestro::test {

// Response codes in the order the engine gave them.
class ResponseCodes {
  public:
    void add(uint32_t code);
    size_t count(uint32_t code);
    std::vector<uint32_t> all();
    // Waits (up to 10 s) until `done` holds; it is checked now and after every code.
    bool waitUntil(const std::function<bool()>& done);
    // Waits until `code` has been given `times` times in all.
    bool waitFor(uint32_t code, size_t times = 1);

    // The next time `code` is given, the engine thread that gives it is held in the callback
    // until resume(): a reader held up as a busy machine may hold it.
    void holdAt(uint32_t code);
    // Waits (up to 10 s) until a thread is held.
    bool waitUntilHeld();
    void resume();

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<uint32_t> codes_;
    std::optional<uint32_t> holdCode_;
    bool held_ = false;
};

// The library path of `name` on the dongle's volume ("E:\name" on Windows, under its mount
// folder on macOS); an empty name gives the volume itself.
std::string libraryPathOnVolume(const machine::Machine& machine, const std::string& name);
// Makes the HID layer ready to see device removals as it does in a program (macOS: the HID
// manager's run loop runs on a thread of its own).
void prepareHidHost();
// The host path of `name` on the dongle's volume.
std::filesystem::path hostPathOnVolume(const machine::Machine& machine, const std::string& name);

class WifiEngineTest : public ::testing::Test {
  protected:
    static constexpr double kTimeFactor = 0.05;
    // The machine's time factor for start(); 1 runs the product's waits at the real pace.
    double timeFactor_ = kTimeFactor;

    // The access point the dongle has stored and joins at plug-in (receiver 192.168.43.1).
    static dongle::DongleSetup defaultSetup();

    // Plugs the dongle, serves it and starts the engine in mode 0 for its volume; true when the
    // engine started and the dongle reported itself connected.
    bool start(dongle::DongleSetup setup = defaultSetup(),
               machine::Shape shape = machine::Shape::KestroEmeaVx20);
    void TearDown() override;

    dongle::WifiFirmware& wifi() { return *dongle_->wifi(); }
    dongle::DongleFirmware& dongle() { return *dongle_; }
    const machine::Machine& description() { return machine_.builder().save(); }
    // Waits until the engine's connection state is `state`.
    bool waitForConnectionState(int32_t state);
    // One of the engine's waits, repeated until `done` holds or 30 real seconds have passed;
    // whether it held. The engine's time-outs run on the fast machine clock, a few hundred real
    // milliseconds, which a busy machine can outlast before the dongle's answer is read.
    static bool repeatEngineWait(const std::function<bool()>& done);
    // Waits for the answer to a port's open: 1 connected, 0 not.
    static int32_t waitForOpenAnswer(tZd_KestroWifi_TcpPortInfoTag* port);

    TemporaryMachine machine_;
    std::unique_ptr<dongle::DongleFirmware> dongle_;
    ResponseCodes codes_;
};

}  // namespace kestro::test
