// A simulated machine for runs of tarpex: a dongle plugged in and served by the firmware
// stand-in, the flavour's data folder and program folders, the streaming application stand-in
// installed or not, and tarpex started as a process of the machine.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"
#include "tarpex_run.h"
#include "zra_standin.h"

namespace kestro::test {

#ifdef TARPEX_WINDOWS_FLAVOUR
inline constexpr bool kWindowsFlavour = true;
#else
inline constexpr bool kWindowsFlavour = false;
#endif

inline constexpr char kVolumeName[] = "KESTROZIVE";
inline constexpr char kRunFlag[] = "appRunning~";

std::string readFile(const std::filesystem::path& path);

class TarpexMachineFixture : public testing::Test {
  protected:
    void TearDown() override;

    // Plugs `shape` with its volume at E: and serves it with the firmware stand-in.
    void plugDongle(machine::Shape shape, dongle::DongleSetup setup = {}, double timeFactor = 0.05);
    // Pulls the dongle out: it leaves the machine description (and on macOS its volume is
    // unmounted) and its firmware stops answering.
    void unplugDongle();

    const machine::Machine& machine() { return machine_.builder().save(); }
    std::filesystem::path volume() { return machine().volumeFolder(machine().volumes().front()); }
    // The data folder of the flavour, on the host.
    std::filesystem::path dataFolder();

    // The program's folder inside `base`, as each flavour ships it.
    static std::filesystem::path programFolderIn(const std::filesystem::path& base);
    static std::string programName();
    // The program's folder relative to its volume.
    static std::string relativeProgramFolder();

    void installApplication(const std::string& version);

    // Starts tarpex from `folder` with `arguments`.
    void start(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
               bool withLibrary = true);

    std::filesystem::path outputFile() { return machine_.root() / "tarpex-output.txt"; }
    std::string output() { return readFile(outputFile()); }
    // Waits until the program's output holds `text`.
    bool waitForOutput(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::vector<ZraStart> starts() { return zraStarts(machine_.root()); }

    TemporaryMachine machine_;
    std::unique_ptr<dongle::DongleFirmware> dongle_;
    std::unique_ptr<TarpexRun> run_;
};

}  // namespace kestro::test
