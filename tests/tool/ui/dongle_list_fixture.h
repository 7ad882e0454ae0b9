// Dongles of every shape on a simulated machine, each served by the dongle firmware
// stand-in, found as the tool's list page finds them (the drive scan, then the KestroOne search)
// and handed to the main window's device access.
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"
#include "main_window.h"
#include "served_dongles.h"

namespace kestro::test {

class DongleListTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Plugs a device with `drive` (none for KestroOne) and serves it when it has HID interfaces.
    dongle::DongleFirmware* plug(machine::Shape shape, const std::string& drive,
                                 dongle::WifiSetup setup = {});
    // The records of the plugged devices, typed and with their volume roots as the list page
    // sets them, in the list's order: the volumes by drive letter, then the KestroOne devices.
    QList<KestroDeviceInfoTag> listDevices();
    // The record of the device on `drive` ("E"), or of the KestroOne device with `serial`.
    KestroDeviceInfoTag device(const std::string& driveOrSerial);

    // The settings item the dongle keeps, as text.
    static std::optional<std::string> lockItem(const dongle::DongleFirmware& dongle);
    // The volume folder of `drive` ("E").
    std::filesystem::path volume(const std::string& drive);

    TemporaryMachine machine_;
    ServedDongles dongles_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace kestro::test
