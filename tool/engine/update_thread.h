// The install thread of one device row: installs what the device needs and ends with one state.
// Volumes of plain and first-generation dongles (and any other stick) get their application files
// replaced and, with a Wi-Fi module, the dongle firmware streamed over HID; second-generation
// dongles and their KestroOne companions receive everything over HID. Waits run on the machine's
// clock.
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <optional>

#include "core/program_time.h"
#include "firmware_description.h"
#include "install_hid_link.h"
#include "kestro_device_info.h"
#include "volume_file_operations.h"

class VolumeInstallFiles;

// Install results of sigInstallFinish.
enum InstallFinishState : uint32_t {
    INSTALL_NOTHING_TO_DO = 0,
    INSTALL_DONE = 1,
    INSTALL_FAILED = 2,
};

// What the thread installs, copied from its row when it starts.
struct DeviceUpdateFacts {
    int32_t vid = 0;
    int32_t pid = 0;
    KestroDeviceType type = KestroDeviceType::USB;
    int32_t installKind = 0;  // UpdateKind
    bool hasHidInterface = false;
    QString appFolderPath;       // "E:/", slashes, a trailing one
    QString devicePath;          // KestroOne Wi-Fi interface
    QString packageFolderPath;   // unpacked application, slashes, a trailing one
    QString firmwareFolderPath;  // unpacked firmware, slashes, a trailing one
};

class CUpdateThread : public QThread {
    Q_OBJECT

  public:
    // `volumeFiles`: how the install changes files on the device's volume.
    explicit CUpdateThread(QObject* parent = nullptr, const VolumeFileOperations& volumeFiles =
                                                          VolumeFileOperations::onVolumes())
        : QThread(parent), m_volumeFiles(volumeFiles) {}
    ~CUpdateThread() override;

    // Runs one install of `facts`; ignored while an install runs.
    void startInstall(const DeviceUpdateFacts& facts);
    // Whether the dongle's firmware is being replaced too (set by the running install).
    bool needFirmwareUpgrade() const { return m_bNeedFirmwareUpgrade; }

  signals:
    void sigUpdateProgress(int phase, int count, int total);
    void sigInstallFinish(uint state);

  protected:
    void run() override;

  private:
    void _updateNormal();
    void _updateVX20_VX25();
    // Logs `text` with the application folder, resets the LEDs and ends with INSTALL_FAILED.
    void fail(const QString& text);
    void finish(uint32_t state);
    // Emits progress when more than 500 ms passed since the last report or count equals total.
    void _emitUpdateProgress(int phase, int count, int total);
    // Sleeps one second at a time for `seconds` (at least one), asking for the firmware version
    // in the last one; false when the dongle does not come back with `expectedVersion`.
    bool waitForRestart(int seconds, const QString& expectedVersion, const QString& caller);
    bool waitForPackageRestart(int seconds, bool firmwareUpdated, const QString& expectedVersion);
    bool replaceApplicationFiles();
    // The room-for-both route of replaceApplicationFiles: copy beside, then swap.
    bool replaceBeside(VolumeInstallFiles& files, bool hasMarker);
    void sleepOneSecond();
    void startClock();
    // Resets the LEDs, then shows the install on them.
    void showLedProgress();

    const VolumeFileOperations& m_volumeFiles;
    DeviceUpdateFacts m_facts;
    std::optional<KestroInstallLink> m_link;  // while an install runs
    std::atomic<bool> m_bNeedFirmwareUpgrade{false};
    ProgramStopwatch m_clock;
    qint64 m_lastProgressMs = 0;
};
