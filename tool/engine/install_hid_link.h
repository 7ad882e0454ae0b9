// The install thread's conversation with one dongle over HID, all of it synchronous on the
// calling thread: finding and opening its keypad (LED) and Wi-Fi interfaces, asking the Wi-Fi
// module for its module name and firmware version, showing progress on the LEDs, and streaming
// a firmware image or a whole package. Every operation opens its interface and closes it before
// it returns. Waits run on the machine's clock.
#pragma once

#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "hid/hid.h"
#include "kestro_device_info.h"
#include "tessaro/kestro_keypad.h"
#include "wifi/wifi_frame.h"

// What the install needs to know of its device.
struct InstallDeviceFacts {
    int32_t vid = 0;
    int32_t pid = 0;
    KestroDeviceType type = KestroDeviceType::USB;
    QString appFolderPath;  // "E:/": only its drive letter finds the interfaces
    QString devicePath;     // the Wi-Fi interface of a KestroOne device
};

class KestroInstallLink {
  public:
    explicit KestroInstallLink(InstallDeviceFacts device) : m_device(std::move(device)) {}

    // Up to 10 attempts 2 seconds apart; null when the interface is not found.
    hid_device* _openKestroLedPort();
    hid_device* _openKestroZiveWifiPort();

    // The module name ("VX20"); false when the dongle does not answer, answers with a failure,
    // or names a module with anything but ASCII letters and digits (the name becomes part of
    // file names).
    bool _getKestroZiveModuleName(QString& name);
    // The firmware version as "a.b.c.d".
    bool _getKestroZiveVersion(QString& version);

    // The progress report (LED flash on all LEDs with `value` as its period), and the reset
    // (all LEDs off). Nothing for devices without a keypad (type 0).
    void _setKestroLedProgress(uint16_t value);
    void _resetKestroLed();

    // Streams a firmware image in 2032-byte blocks; no answer is read.
    bool _updateKestroZiveFirmware(const QString& imagePath);

    // Announces a package (the application, and the firmware when `updateFirmware`) and streams
    // it in 2032-byte blocks; `progress` is told the bytes sent of the total.
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    bool _updateKestroZiveAppFw(bool updateFirmware, const std::array<uint8_t, 4>& version,
                                const QString& packagePath, const std::array<QString, 3>& names,
                                const Progress& progress);

  private:
    using BlockEncoder = std::function<int(uint8_t* frame, uint32_t block, uint32_t fileSize,
                                           const uint8_t* data, uint32_t n)>;
    static bool streamFile(hid_device* device, QFile& file, qint64 size, const BlockEncoder& encode,
                           const char* readFailed, const char* writeFailed,
                           const Progress& progress);
    hid_device* openWithRetries(const std::function<hid_device*()>& open, const char* found);
    bool query(uint8_t function, const char* caller,
               const std::function<bool(const tZd_WifiFrame_Reply&)>& evaluate);
    void writeLedReport(const KestroKeypadReport& report);

    const InstallDeviceFacts m_device;
};
