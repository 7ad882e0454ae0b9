// Report rate of the HID layer: 2048-byte reports written to a dongle stand-in that echoes
// them, each echo read back through the layer, against a raw local socket pair doing the same
// copy in the same run. Prints both rates and their ratio.
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "hid/hid.h"
#include "kestro/dongle/dongle.h"
#include "kestro/machine/machine_builder.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;
namespace kd = kestro::dongle;

// Each benchmark sends one report and waits for its echo before sending the next, so the rates
// count round trips with a single report in flight. The rig puts a machine description in a
// temporary folder, names it in KESTRO_MACHINE and opens the device through the HID layer, while
// the socket benchmark has a thread as its echo. The reporter leaves both rates in globals, which
// main reads once the runs are over.
constexpr size_t kReportLength = 2048;

// A KestroOne whose Wi-Fi interface sends every output report straight back, unpaced: the
// measure is the host side, not the emulated USB link.
class EchoRig {
  public:
    EchoRig() {
        char pattern[] = "/tmp/kestro-hid-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("temporary folder");
        }
        folder_ = pattern;
        km::MachineBuilder builder(folder_ / "machine");
        builder.add(km::Shape::KestroOneVx25);
        const km::Machine& description = builder.machine();
        // The handler looks up dongle_ when a report arrives, so it can name the pointer still
        // being assigned here. It also captures this, so the rig must stay at one address.
        dongle_ =
            std::make_unique<kd::Dongle>(description, builder.plugged().back(),
                                         kd::DongleHandlers{.wifiOutput = [this](auto report) {
                                             dongle_->sendWifiReport(report);
                                         }});
        dongle_->wifi()->setPaced(false);
        builder.save();
        setenv("KESTRO_MACHINE", (folder_ / "machine").c_str(), 1);
        hid_preinit();
        device_ = hid_openForReportSize(0x05DD, 0xE015, kReportLength, kReportLength);
        if (device_ == nullptr) {
            throw std::runtime_error("open");
        }
    }
    // The device is closed while the dongle still exists, and the folder goes last. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    ~EchoRig() {
        hid_close(device_);
        dongle_.reset();
        unsetenv("KESTRO_MACHINE");
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    hid_device* device() const { return device_; }

  private:
    fs::path folder_;
    std::unique_ptr<kd::Dongle> dongle_;
    hid_device* device_ = nullptr;
};

// Zero means not measured.
double layerRate = 0;
double socketRate = 0;

void BM_HidLayerEcho(benchmark::State& state) {
    // Built outside the timed loop, so setup is not part of the rate.
    EchoRig rig;
    std::vector<unsigned char> report(kReportLength, 0x5A);
    report[0] = 0x01;
    std::vector<unsigned char> echo(kReportLength);
    for (auto _ : state) {
        // The write must take all 2048 bytes, while any positive read count passes as the echo.
        if (hid_write(rig.device(), report.data(), report.size()) !=
                static_cast<int>(kReportLength) ||
            hid_read_timeout(rig.device(), echo.data(), echo.size(), 5000) <= 0) {
            state.SkipWithError("report lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSocketPairEcho(benchmark::State& state) {
    int pair[2];
    // SOCK_SEQPACKET keeps message boundaries, so one recv takes one whole report.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    std::thread echo([peer = pair[1]] {
        std::vector<unsigned char> buffer(kReportLength);
        ssize_t got;
        while ((got = ::recv(peer, buffer.data(), buffer.size(), 0)) > 0) {
            ::send(peer, buffer.data(), static_cast<size_t>(got), MSG_NOSIGNAL);
        }
    });
    std::vector<unsigned char> report(kReportLength, 0x5A);
    std::vector<unsigned char> back(kReportLength);
    for (auto _ : state) {
        ::send(pair[0], report.data(), report.size(), MSG_NOSIGNAL);
        ::recv(pair[0], back.data(), back.size(), 0);
    }
    ::shutdown(pair[0], SHUT_RDWR);
    // The shutdown makes the thread's recv return 0 and ends its loop. Joining before the closes
    // keeps the thread off a closed descriptor.
    echo.join();
    ::close(pair[0]);
    ::close(pair[1]);
    state.SetItemsProcessed(state.iterations());
}

// Wall time, because the echo is made on another thread whose work this thread's CPU time would
// miss.
BENCHMARK(BM_HidLayerEcho)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RawSocketPairEcho)->UseRealTime()->MinTime(1.0);

class RateReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            // Names without "HidLayer" count as the socket's, and a later run overwrites an
            // earlier one.
            if (rate != run.counters.end()) {
                (run.benchmark_name().find("HidLayer") != std::string::npos ? layerRate
                                                                            : socketRate) =
                    rate->second;
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter that runs only one benchmark leaves the other rate at 0, so no ratio is printed.
    // Rates of 50000 and 200000 would give 0.250.
    if (layerRate > 0 && socketRate > 0) {
        std::printf("HID layer %.0f reports/s, raw socket pair %.0f reports/s, layer/raw = %.3f\n",
                    layerRate, socketRate, layerRate / socketRate);
    }
    benchmark::Shutdown();
    return 0;
}
