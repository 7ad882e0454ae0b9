// The Wi-Fi dongle handler through the real service library against the dongle firmware
// stand-in: a fast simulated machine with one Wi-Fi dongle whose volume holds the program's
// folder, the library loaded and started for that volume, the settings store of the volume,
// and the handler with spies on its signals.
//
// The library starts once per process and keeps its threads, so each test runs in a process of
// its own (the test programs are built with OWN_PROCESS).
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/wifi_kestro_handler.h"
#include "core/zra_setting.h"
#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"
#include "qt_test_application.h"
#include "signal_wait.h"

namespace kestro::test {

// Frame families and functions of the Wi-Fi link, as the dongle counts its requests.
inline constexpr uint8_t kWifiControlFamily = 0x01;
inline constexpr uint8_t kSystemFamily = 0x10;
inline constexpr uint8_t kCustomFamily = 0xFE;
inline constexpr uint8_t kGetConnectionStateFunction = 0x01;
inline constexpr uint8_t kGetModuleNameFunction = 0x01;
inline constexpr uint8_t kDebugOffFunction = 0xF6;
inline constexpr uint8_t kJoinFunction = 0x02;
inline constexpr uint8_t kSetDefaultAccessPointFunction = 0x05;
inline constexpr uint8_t kGetDefaultAccessPointFunction = 0x06;
inline constexpr uint8_t kSetReceiverAddressFunction = 0x0A;
inline constexpr uint8_t kSaveGeneralDataFunction = 0x10;
inline constexpr uint8_t kGetGeneralDataFunction = 0x11;

inline const std::string kProtectionItem = "WIFI_PROTECTION";

class WifiHandlerTest : public testing::Test {
  protected:
    // The network the dongle keeps and joins when plugged in (receiver 192.168.43.1).
    static dongle::DongleSetup defaultSetup();

    void SetUp() override;

    // Plugs and serves the dongle.
    void plugDongle(dongle::DongleSetup setup = defaultSetup(),
                    machine::Shape shape = machine::Shape::KestroEmeaVx20);
    // Plugs a dongle whose tunnel leads `receiverPort` of the receiver to `loopbackPort`, starts
    // the handler and waits until the dongle reports its link up.
    void plugWithReceiverPort(uint16_t receiverPort, uint16_t loopbackPort,
                              machine::Shape shape = machine::Shape::KestroEmeaVx20);
    // Writes the settings database of the volume with the lock as given.
    void writeSettingsDatabase(bool lockOn, const QString& password);
    bool settingsDatabaseExists() const;
    // Loads and starts the library for the volume, opens the settings store and creates the
    // handler, which the spies then watch; the main window's request for the settings follows
    // unless told not to.
    void startHandler(bool askForSettings = true);

    dongle::WifiFirmware& wifi() { return *dongle_->wifi(); }
    // The value of the general-data item as the dongle keeps it, as text.
    std::optional<std::string> protectionItem() const;

    TemporaryMachine machine_;
    std::filesystem::path volume_;
    std::unique_ptr<dongle::DongleFirmware> dongle_;
    std::unique_ptr<CZRASetting> setting_;
    CWifiKestroHandler* handler_ = nullptr;
    std::unique_ptr<QSignalSpy> settingsSpy_;
    std::unique_ptr<QSignalSpy> connectResultSpy_;
    std::unique_ptr<QSignalSpy> contactSpy_;
    std::unique_ptr<QSignalSpy> scanSpy_;
};

}  // namespace kestro::test
