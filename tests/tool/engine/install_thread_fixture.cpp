/*
 * Sets up and runs whole installs for the tests. A test plugs a shape, asks for its facts, fills
 * in the package or firmware folder with the path writeFolder returns, and hands the facts to
 * install. The thread's signals are gathered into one InstallOutcome per device, and the volume is
 * then read back as a FileTree to compare with the expected one. The plug has to come before the
 * facts, because the KestroOne path is looked up for a device on the machine.
 */
#include "install_thread_fixture.h"

#include <QDeadlineTimer>
#include <fstream>
#include <mutex>
#include <sstream>

#include "device_update_rules.h"
#include "hid/hid.h"
#include "kestro_device_info.h"

namespace kestro::test {

namespace fs = std::filesystem;

namespace {

// Two minutes for each wait. The waits follow one another, so a later thread has also had the time
// spent on those before it.
constexpr int kInstallWaitMs = 120000;

struct ShapeIds {
    machine::Shape shape;
    int32_t pid;
};

// UsbStick has no row here; factsFor gives it its own vendor and product id.
constexpr ShapeIds kShapeIds[] = {
    {machine::Shape::Kestro, 0xE003},         {machine::Shape::KestroWwVx10, 0xE005},
    {machine::Shape::KestroEmeaVx10, 0xE007}, {machine::Shape::KestroLaVx10, 0xE008},
    {machine::Shape::KestroWwVx20, 0xE012},   {machine::Shape::KestroEmeaVx20, 0xE013},
    {machine::Shape::KestroLaVx20, 0xE014},   {machine::Shape::KestroOneVx15, 0xE009},
    {machine::Shape::KestroOneVx25, 0xE015},
};

}  // namespace

void InstallThreadTest::SetUpTestSuite() {
    hid_preinit();
}

bool InstallOutcome::hasPhase(int phase) const {
    for (const auto& report : progress) {
        if (report[0] == phase) {
            return true;
        }
    }
    return false;
}

dongle::DongleFirmware* InstallThreadTest::plug(machine::Shape shape, const std::string& drive,
                                                dongle::WifiSetup setup, double timeFactor) {
    // The factor is set on the machine, not on one device: a later plug with the default argument
    // puts it back to 0.05.
    machine_.builder().timeFactor(timeFactor);
    return dongles_.plug(machine_, shape, drive, std::move(setup));
}

// The package and firmware folders are left unset; the caller fills in those its install needs.
DeviceUpdateFacts InstallThreadTest::factsFor(machine::Shape shape, const std::string& drive) {
    DeviceUpdateFacts facts;
    facts.vid = 0x05DD;
    for (const ShapeIds& ids : kShapeIds) {
        if (ids.shape == shape) {
            facts.pid = ids.pid;
        }
    }
    if (shape == machine::Shape::UsbStick) {
        facts.vid = 0x0781;
        facts.pid = 0x5567;
    }
    const bool kestroOne =
        shape == machine::Shape::KestroOneVx15 || shape == machine::Shape::KestroOneVx25;
    // The ids alone do not give this kind: kestroDeviceTypeOf answers USB for 0xE009, so the
    // KestroOne shapes are named directly.
    facts.type = kestroOne ? KestroDeviceType::KestroOne : kestroDeviceTypeOf(facts.vid, facts.pid);
    facts.installKind = installKindOf(facts.type);
    // Relies on the order of the enumerators: a kind inserted between KestroWW and KestroOne would
    // count as having a HID interface.
    facts.hasHidInterface =
        facts.type >= KestroDeviceType::KestroWW && facts.type <= KestroDeviceType::KestroOne;
    // "E" becomes "E:/"; without a drive the path stays empty.
    if (!drive.empty()) {
        facts.appFolderPath = QString::fromStdString(drive) + QStringLiteral(":/");
    }
    if (kestroOne) {
        facts.devicePath = kestroOneWifiPath(facts.pid);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(facts.devicePath.isEmpty());
    }
    return facts;
}

InstallOutcome InstallThreadTest::install(const DeviceUpdateFacts& facts) {
    return installAll({facts}).front();
}

std::vector<InstallOutcome> InstallThreadTest::installAll(
    const std::vector<DeviceUpdateFacts>& devices) {
    // Sized once and never grown, because the handlers below keep references to its elements while
    // the threads run.
    std::vector<InstallOutcome> outcomes(devices.size());
    std::mutex mutex;
    std::vector<std::unique_ptr<CUpdateThread>> threads;
    for (size_t index = 0; index < devices.size(); ++index) {
        auto thread = std::make_unique<CUpdateThread>(nullptr, *volumeFiles_);
        InstallOutcome& outcome = outcomes[index];
        // Direct connections: the reports are taken on the install thread, in order.
        QObject::connect(
            thread.get(), &CUpdateThread::sigUpdateProgress, thread.get(),
            [&](int phase, int count, int total) {
                const std::lock_guard lock(mutex);
                outcome.progress.push_back({phase, count, total});
            },
            Qt::DirectConnection);
        QObject::connect(
            thread.get(), &CUpdateThread::sigInstallFinish, thread.get(),
            [&](uint state) {
                const std::lock_guard lock(mutex);
                outcome.states.push_back(state);
            },
            Qt::DirectConnection);
        thread->startInstall(devices[index]);
        threads.push_back(std::move(thread));
    }
    // Waiting starts only after every thread was started, so the installs overlap. A wait that
    // succeeds also means that the thread's handlers have written their last report.
    for (const auto& thread : threads) {
        EXPECT_TRUE(thread->wait(QDeadlineTimer(kInstallWaitMs))) << "install did not end";
    }
    return outcomes;
}

// Only the first character counts, so `drive` must not be empty.
fs::path InstallThreadTest::volume(const std::string& drive) {
    return machine_.builder().machine().driveFolder(drive[0]);
}

void InstallThreadTest::writeTree(const fs::path& folder, const FileTree& files) {
    fs::create_directories(folder);
    for (const auto& [name, content] : files) {
        const fs::path file = folder / name;
        // A name such as "data/" stands for an empty folder, and its content is ignored.
        if (name.back() == '/') {
            fs::create_directories(file);
            continue;
        }
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
}

QString InstallThreadTest::writeFolder(const std::string& name, const FileTree& files) {
    const fs::path folder = folder_.path() / name;
    // Cleared first, so a name used again in a loop holds nothing of the round before. With no
    // files an empty folder remains.
    fs::remove_all(folder);
    writeTree(folder, files);
    return QString::fromStdString(folder.string()) + QLatin1Char('/');
}

FileTree InstallThreadTest::readTree(const fs::path& folder) {
    FileTree files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            // Only empty folders get an entry of their own, "lib/" with no content, in the form
            // writeTree takes. Other folders show through the names of their files.
            if (fs::is_empty(entry.path())) {
                files[name + "/"] = "";
            }
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        files[name] = content.str();
    }
    return files;
}

}  // namespace kestro::test
