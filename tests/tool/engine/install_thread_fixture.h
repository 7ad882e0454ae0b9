// Install threads run to their end against devices of a simulated machine, the dongles among
// them served by the dongle firmware stand-in: what they reported (states and progress) and what
// they left on the volumes and in the dongles.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro_test/temporary_machine.h"
#include "served_dongles.h"
#include "update_thread.h"
#include "volume_file_operations.h"

namespace kestro::test {

// Files by relative name ("a/b.txt") and content.
using FileTree = std::map<std::string, std::string>;

struct InstallOutcome {
    std::vector<uint32_t> states;
    std::vector<std::array<int, 3>> progress;  // phase, count, total

    bool hasPhase(int phase) const;
};

class InstallThreadTest : public testing::Test {
  protected:
    // The tool's wait after a transfer, in machine seconds, for a dongle that is to restart: a
    // dongle restarts in one, so a busy machine that runs the dongle's restart late still cannot
    // make the tool ask for the version before it.
    static constexpr int kRestartWaitSeconds = 20;

    // As the program does before any thread writes: the process-wide HID write lock.
    static void SetUpTestSuite();

    // Plugs a device of `shape` with `drive` ("E"; empty for KestroOne), serving its HID
    // interfaces; the machine runs at `timeFactor`.
    dongle::DongleFirmware* plug(machine::Shape shape, const std::string& drive,
                                 dongle::WifiSetup setup = {}, double timeFactor = 0.05);
    // What the row hands the thread for the device of `shape` on `drive`.
    DeviceUpdateFacts factsFor(machine::Shape shape, const std::string& drive);
    // Runs one install to its end; fails the test when it does not end in time.
    InstallOutcome install(const DeviceUpdateFacts& facts);
    // Runs one install per device, all at once, each on its own thread, to their ends.
    std::vector<InstallOutcome> installAll(const std::vector<DeviceUpdateFacts>& devices);

    std::filesystem::path volume(const std::string& drive);
    // A folder of just `files` below the test's own folder, as the tool names it (slashes, a
    // trailing one).
    QString writeFolder(const std::string& name, const FileTree& files);
    static void writeTree(const std::filesystem::path& folder, const FileTree& files);
    // Every file below `folder` with its content.
    static FileTree readTree(const std::filesystem::path& folder);

    // How the install threads change files on the volumes.
    const VolumeFileOperations* volumeFiles_ = &VolumeFileOperations::onVolumes();
    TemporaryMachine machine_;
    TemporaryFolder folder_;
    ServedDongles dongles_;
};

}  // namespace kestro::test
