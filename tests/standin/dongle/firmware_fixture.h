// A simulated machine with one dongle and its firmware stand-in, and the host's end of its Wi-Fi
// interface. The machine runs 20 times faster than the host so that join and restart times pass
// quickly.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "host_side.h"
#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"

namespace kestro::test {

class FirmwareFixture : public ::testing::Test {
  protected:
    static constexpr double kTimeFactor = 0.05;

    // Plugs a device of `shape` in, serves it and connects the host to its Wi-Fi interface (when
    // it has one).
    void start(machine::Shape shape, dongle::DongleSetup setup = {});
    void start(dongle::DongleSetup setup = {}) {
        start(machine::Shape::KestroEmeaVx20, std::move(setup));
    }

    std::filesystem::path socketOf(size_t hid) const;
    HostConnection& wifi() { return *wifi_; }
    // Connects the host to the Wi-Fi interface again (after an unplug).
    void reconnectWifi();

    // The next Wi-Fi frame; fails the test when none comes.
    DeviceFrame next();
    // Writes a request and returns the next frame.
    DeviceFrame ask(uint8_t family, uint8_t function, const Bytes& payload = {});
    // True when the next frame is the answer to a fresh version request, i.e. nothing else was
    // sent before it.
    bool nothingElseBefore();

    TemporaryMachine machine_;
    std::unique_ptr<machine::Machine> description_;
    machine::PlugResult device_;
    std::unique_ptr<dongle::DongleFirmware> firmware_;
    std::unique_ptr<HostConnection> wifi_;
};

// Settings of a dongle that has joined the network "MeetingRoom" of receiver 192.168.43.1.
dongle::AccessPoint meetingRoom();

}  // namespace kestro::test
