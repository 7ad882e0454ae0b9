// tarpex's start-up against a bare Qt 6 application, in one run, printing the ratio: tarpex is
// started from the volume of a KestroZive dongle (served by the firmware stand-in) on a
// simulated machine where the streaming application is installed, and timed until the
// application has started; the reference is a Qt application that shows one window of the size
// of tarpex's first page and quits once it is painted. Both run as processes of the machine,
// started the same way, on the same platform plugin, in alternating rounds after one warming
// round of each. Beside the medians, the lowest and highest ratio of one round to the other in
// this run. The ratio comes last.
//
//   tarpex_startup_bench [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "kestro_test/temporary_machine.h"
#include "tarpex_run.h"
#include "zra_standin.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kestro::test::TarpexRun;

constexpr auto kPoll = std::chrono::microseconds(200);
constexpr auto kLimit = std::chrono::seconds(60);

#ifdef TARPEX_WINDOWS_FLAVOUR
constexpr bool kWindowsFlavour = true;
#else
constexpr bool kWindowsFlavour = false;
#endif

// Seconds from now until `done` holds; throws when it does not within the limit.
template <typename Condition>
double secondsUntil(Clock::time_point start, Condition done) {
    while (!done()) {
        if (Clock::now() - start > kLimit) {
            throw std::runtime_error("the program did not get there");
        }
        std::this_thread::sleep_for(kPoll);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class StartupBench {
  public:
    StartupBench() {
        machine_.builder().add(kestro::machine::Shape::KestroEmeaVx20,
                               {.drive = "E:", .volume = "KESTROZIVE"});
        const auto& description = machine_.builder().save();
        dongle_ = std::make_unique<kestro::dongle::DongleFirmware>(
            description, machine_.builder().plugged().back());
        const fs::path data = kWindowsFlavour ? description.publicFolder() / "Velmo"
                                              : description.homeFolder() / ".Velmo";
        kestro::test::installZraStandin(data, "4.1.0",
                                        kWindowsFlavour
                                            ? kestro::test::ZraInstallForm::WindowsExecutable
                                            : kestro::test::ZraInstallForm::MacBundle);
        const fs::path volume = description.volumeFolder(description.volumes().front());
        const fs::path folder =
            kWindowsFlavour ? volume / "tarpex" : volume / "tarpex.app" / "Contents" / "MacOS";
        program_ = folder / (kWindowsFlavour ? "tarpex.exe" : "tarpex");
        kestro::test::installTarpex(folder, program_.filename().string());
    }

    // One start of tarpex until the application has started; then both are ended.
    double tarpexRound() {
        const size_t before = kestro::test::zraStarts(machine_.root()).size();
        const Clock::time_point start = Clock::now();
        TarpexRun run(program_, {}, machine_.root() / "tarpex-output.txt");
        const double seconds = secondsUntil(
            start, [&] { return kestro::test::zraStarts(machine_.root()).size() > before; });
        run.waitForExit(kLimit);
        kestro::test::endMachineProcesses();
        return seconds;
    }

    // One start of the bare application until it has ended.
    double referenceRound() {
        const Clock::time_point start = Clock::now();
        TarpexRun run(BARE_QT_APP, {}, machine_.root() / "bare-output.txt");
        return secondsUntil(start, [&] { return !run.running(); });
    }

  private:
    kestro::test::TemporaryMachine machine_;
    std::unique_ptr<kestro::dongle::DongleFirmware> dongle_;
    fs::path program_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    if (argc == 3 && std::string(argv[1]) == "--rounds") {
        rounds = std::max(1, std::atoi(argv[2]));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: tarpex_startup_bench [--rounds N]\n");
        return 2;
    }
    try {
        StartupBench bench;
        std::vector<double> ours;
        std::vector<double> reference;
        bench.tarpexRound();  // warms the file cache for both
        bench.referenceRound();
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(bench.tarpexRound());
            reference.push_back(bench.referenceRound());
        }
        std::vector<double> roundRatios;
        for (size_t round = 0; round < ours.size(); ++round) {
            roundRatios.push_back(ours[round] / reference[round]);
        }
        const auto [lowest, highest] = std::minmax_element(roundRatios.begin(), roundRatios.end());
        const double ratio = median(ours) / median(reference);
        std::printf(
            "%-44s ours %8.3f s  bare window %8.3f s  (%d rounds; round ratios %.2f-%.2f)\n",
            "start to application started (median)", median(ours), median(reference), rounds,
            *lowest, *highest);
        std::printf("start ratio, ours / bare window: %.2f\n", ratio);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarpex_startup_bench: %s\n", error.what());
        return 1;
    }
}
