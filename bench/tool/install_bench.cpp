// The update tool's install phase: second-generation dongles (VX20, on the paced dongle
// stand-in) each sent a package over HID and waited for, one dongle alone against eight at once.
// Runs at a time factor that shortens the dongles' restart wait, and at real time, where the
// wait is as long as the real tool's: the time factor shortens the waits but not the link's
// pacing, so the transfers weigh more in the shortened run than they do for the real tool. For
// each it prints both times, their ratio, and the floor of that ratio that the HID layer's
// process-wide write lock sets: every hid_write of the process holds it, so eight installs need
// at least eight times what one install's writes cost when they never wait for the link (one
// dongle on an unpaced link), and never less than one install's time. (hid_write is wrapped at
// link time to measure the time spent in it.)
// The ratio at real time comes last. (The device scan on the GUI thread and the one download
// worker come before this phase and are not measured here.)
#include <stdlib.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/platform_paths.h"
#include "hid/hid.h"
#include "kestro/dongle/dongle_firmware.h"
#include "kestro/machine/machine_builder.h"
#include "kestro/zra/zip_writer.h"
#include "system_util.h"
#include "update_thread.h"
#include "verified_packages.h"

namespace {

namespace fs = std::filesystem;
namespace km = kestro::machine;
namespace kd = kestro::dongle;
using Clock = std::chrono::steady_clock;

constexpr double kShortenedTimeFactor = 0.05;
constexpr double kRealTimeFactor = 1.0;
constexpr size_t kPackageBytes = 4 << 20;
constexpr int kWaitSeconds = 3;  // the dongle's restart wait after a package with firmware
constexpr int kRounds = 3;

struct Plugged {
    km::Shape shape;
    const char* name;
    int32_t pid;
};
// Eight second-generation dongles of the three shapes.
const Plugged kDongles[] = {
    {km::Shape::KestroWwVx20, "KestroWW VX20", 0xE012},
    {km::Shape::KestroLaVx20, "KestroLA VX20", 0xE014},
    {km::Shape::KestroWwVx20, "KestroWW VX20", 0xE012},
    {km::Shape::KestroLaVx20, "KestroLA VX20", 0xE014},
    {km::Shape::KestroWwVx20, "KestroWW VX20", 0xE012},
    {km::Shape::KestroLaVx20, "KestroLA VX20", 0xE014},
    {km::Shape::KestroWwVx20, "KestroWW VX20", 0xE012},
    {km::Shape::KestroLaVx20, "KestroLA VX20", 0xE014},
};

// What one install took: all of it, and the time its thread spent in hid_write.
struct Timing {
    double totalSeconds = 0;
    double writingSeconds = 0;
};

// Nanoseconds spent in hid_write by the calling thread.
thread_local std::int64_t t_writingNanoseconds = 0;

}  // namespace

extern "C" int __real_hid_write(hid_device* device, const unsigned char* data, size_t length);

// Every hid_write of the tool's engine comes here (the bench links with --wrap=hid_write).
extern "C" int __wrap_hid_write(hid_device* device, const unsigned char* data, size_t length) {
    const Clock::time_point start = Clock::now();
    const int written = __real_hid_write(device, data, length);
    t_writingNanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    return written;
}

namespace {

class Rig {
  public:
    enum class Link { Paced, Unpaced };

    Rig(size_t dongles, double timeFactor, Link link) {
        char pattern[] = "/tmp/kestro-install-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("temporary folder");
        }
        folder_ = pattern;
        builder_ = std::make_unique<km::MachineBuilder>(folder_ / "machine");
        builder_->timeFactor(timeFactor);
        for (size_t index = 0; index < dongles; ++index) {
            const std::string drive(1, static_cast<char>('E' + index));
            builder_->add(kDongles[index].shape, {.drive = drive + ":"});
        }
        const km::Machine& machine = builder_->save();
        setenv("KESTRO_MACHINE", (folder_ / "machine").c_str(), 1);
        for (const km::PlugResult& plugged : builder_->plugged()) {
            kd::DongleSetup setup;
            setup.wifi.version = {1, 0, 2, 9};
            firmware_.push_back(std::make_unique<kd::DongleFirmware>(machine, plugged, setup));
            firmware_.back()->transport().wifi()->setPaced(link == Link::Paced);
        }
        hid_preinit();
        writeFiles();
    }

    ~Rig() {
        firmware_.clear();
        unsetenv("KESTRO_MACHINE");
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Installs on every dongle at once; the timing of each.
    std::vector<Timing> installAll() {
        std::vector<std::unique_ptr<CUpdateThread>> threads;
        std::vector<Timing> timings(firmware_.size());
        std::mutex mutex;
        bool failed = false;
        const Clock::time_point start = Clock::now();
        for (size_t index = 0; index < firmware_.size(); ++index) {
            auto thread = std::make_unique<CUpdateThread>();
            // Emitted on the install's own thread, once its last write is done.
            QObject::connect(
                thread.get(), &CUpdateThread::sigInstallFinish, thread.get(),
                [&, index](uint state) {
                    const std::lock_guard lock(mutex);
                    failed = failed || state != INSTALL_DONE;
                    timings[index].totalSeconds =
                        std::chrono::duration<double>(Clock::now() - start).count();
                    timings[index].writingSeconds = double(t_writingNanoseconds) / 1e9;
                },
                Qt::DirectConnection);
            DeviceUpdateFacts facts;
            facts.vid = 0x05DD;
            facts.pid = kDongles[index].pid;
            facts.type = kestroDeviceTypeOf(facts.vid, facts.pid);
            facts.hasHidInterface = true;
            facts.appFolderPath = QStringLiteral("%1:/").arg(QChar('E' + int(index)));
            facts.firmwareFolderPath = firmwareFolder_;
            thread->startInstall(facts);
            threads.push_back(std::move(thread));
        }
        for (auto& thread : threads) {
            thread->wait();
        }
        if (failed) {
            throw std::runtime_error("an install failed");
        }
        return timings;
    }

  private:
    void writeFiles() {
        const fs::path firmware = folder_ / "fw";
        fs::create_directories(firmware);
        const std::string wait = std::to_string(kWaitSeconds);
        std::ofstream(firmware / "VX20.ini")
            << "[info]\nversion=1.0.3.1\nupdateUsbAppFwTime=" << wait << "\n";
        std::ofstream(firmware / "VX20.bin") << "version=1.0.3.1\n";
        std::ofstream(firmware / "GUI_Upgrade.sh") << "#!/bin/sh\n";
        firmwareFolder_ = QString::fromStdString(firmware.string()) + QLatin1Char('/');

        // Incompressible content, so that the package has the size it names.
        std::string application(kPackageBytes, '\0');
        uint32_t state = 0x12345678;
        for (char& byte : application) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        const QString package = CSystemUtil::getInstance()->getZraZipFilePath();
        const fs::path file = platformPath(package).toStdString();
        fs::create_directories(file.parent_path());
        kestro::zra::writeZip(file, {{"usb/app.bin", application},
                                     {"inf/info.txt", "inf"},
                                     {"fw/VX20.bin", "version=1.0.3.1\n"}});
        VerifiedPackages::instance().remember(package, md5OfFile(package));
    }

    fs::path folder_;
    std::unique_ptr<km::MachineBuilder> builder_;
    std::vector<std::unique_ptr<kd::DongleFirmware>> firmware_;
    QString firmwareFolder_;
};

// The best of a few rounds: the whole phase, and the longest time one install spent writing.
Timing measure(size_t dongles, double timeFactor, Rig::Link link = Rig::Link::Paced) {
    Timing best{1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        Rig rig(dongles, timeFactor, link);
        const std::vector<Timing> timings = rig.installAll();
        Timing phase;
        for (const Timing& timing : timings) {
            phase.totalSeconds = std::max(phase.totalSeconds, timing.totalSeconds);
            phase.writingSeconds = std::max(phase.writingSeconds, timing.writingSeconds);
        }
        if (phase.totalSeconds < best.totalSeconds) {
            best = phase;
        }
    }
    return best;
}

// Eight against one at `timeFactor`; prints both and returns the ratio.
double compare(double timeFactor) {
    const Timing one = measure(1, timeFactor);
    const Timing eight = measure(std::size(kDongles), timeFactor);
    const Timing unpaced = measure(1, timeFactor, Rig::Link::Unpaced);
    // The writes of one install hold the process-wide lock at least as long as they take on a
    // link that never makes them wait; eight installs hold it eight times as long, one after
    // another, and none ends before one install's time.
    const double floor =
        std::max(one.totalSeconds, double(std::size(kDongles)) * unpaced.writingSeconds) /
        one.totalSeconds;
    const double ratio = eight.totalSeconds / one.totalSeconds;
    std::printf(
        "time factor %.2f: one dongle %.3f s (in hid_write %.3f s, unpaced %.3f s), eight "
        "dongles %.3f s (longest in hid_write %.3f s)\n",
        timeFactor, one.totalSeconds, one.writingSeconds, unpaced.writingSeconds,
        eight.totalSeconds, eight.writingSeconds);
    std::printf(
        "time factor %.2f: ratio eight/one %.2f   floor set by the HID write lock %.2f   "
        "(eight installed one after another: %.2f)\n",
        timeFactor, ratio, floor, static_cast<double>(std::size(kDongles)));
    return ratio;
}

}  // namespace

int main() try {
    std::printf(
        "install phase: package %zu KiB, firmware wait %d s (machine time), paced dongle "
        "stand-in\n",
        kPackageBytes / 1024, kWaitSeconds);
    std::printf("shapes:");
    for (const Plugged& plugged : kDongles) {
        std::printf(" %s;", plugged.name);
    }
    std::printf("\n");
    compare(kShortenedTimeFactor);
    const double ratio = compare(kRealTimeFactor);
    std::printf("install ratio eight/one at time factor %.2f: %.2f\n", kRealTimeFactor, ratio);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "install bench: %s\n", error.what());
    return 1;
}
