/*
 * Runs the Wi-Fi engine against a simulated dongle and records the response codes it gives. The
 * engine's callback passes each code through the process-wide `recorder` pointer to the running
 * test's ResponseCodes, which stores it and wakes waiting tests. start() sets the recorder before
 * the engine starts, so early codes are kept, and TearDown() clears it after the engine is
 * stopped. `recorderMutex` guards the pointer, and each ResponseCodes guards its own state with a
 * second mutex.
 */
#include "wifi_engine_fixture.h"

#include "log/zd_log.h"
#include "mq/queue_dir.h"
#include "util/zd_util.h"
#include "wifi/wifi_link.h"

namespace kestro::test {

namespace {

// The engine keeps one callback for the process; it reports to the running test's recorder.
std::mutex recorderMutex;
ResponseCodes* recorder = nullptr;

void onWifiResponse(uint32_t code) {
    std::lock_guard lock(recorderMutex);
    if (recorder != nullptr) {
        recorder->add(code);
    }
}

}  // namespace

void ResponseCodes::add(uint32_t code) {
    std::unique_lock lock(mutex_);
    codes_.push_back(code);
    // The hold works once: its code is cleared before the thread sleeps, so a later code of the
    // same value passes. The code is already in `codes_`, so count() includes it while the thread
    // is held.
    if (holdCode_ == code) {
        holdCode_.reset();
        held_ = true;
        arrived_.notify_all();
        arrived_.wait(lock, [&] { return !held_; });
    }
    arrived_.notify_all();
}

void ResponseCodes::holdAt(uint32_t code) {
    std::lock_guard lock(mutex_);
    holdCode_ = code;
}

bool ResponseCodes::waitUntilHeld() {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return held_; });
}

void ResponseCodes::resume() {
    std::lock_guard lock(mutex_);
    // Also cancels a hold whose code has not come yet, so no thread can be caught by it
    // afterwards.
    holdCode_.reset();
    held_ = false;
    arrived_.notify_all();
}

size_t ResponseCodes::count(uint32_t code) {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(codes_.begin(), codes_.end(), code));
}

std::vector<uint32_t> ResponseCodes::all() {
    std::lock_guard lock(mutex_);
    return codes_;
}

bool ResponseCodes::waitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
        // The predicate runs without the lock because it may call count() or all(), which take the
        // same mutex; waitFor() does so.
        lock.unlock();
        const bool finished = done();
        lock.lock();
        if (finished) {
            return true;
        }
        // The state a predicate reads may change without a code: look again now and then.
        if (arrived_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                             std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            // One last look at the deadline, for a condition that came true during the final wait.
            return done();
        }
    }
}

bool ResponseCodes::waitFor(uint32_t code, size_t times) {
    return waitUntil([&] { return count(code) >= times; });
}

dongle::DongleSetup WifiEngineTest::defaultSetup() {
    dongle::DongleSetup setup;
    setup.wifi.accessPoint = dongle::AccessPoint{.ssid = "MeetingRoom",
                                                 .password = "correct horse",
                                                 .receiver = {192, 168, 43, 1},
                                                 .securityMode = 3};
    setup.wifi.scanList = {{80, 3, "MeetingRoom"}, {40, 0, "Lobby"}};
    return setup;
}

bool WifiEngineTest::start(dongle::DongleSetup setup, machine::Shape shape) {
    machine_.builder().timeFactor(timeFactor_).add(shape, {.drive = "E:", .serial = "WIFI0001"});
    const machine::Machine& description = machine_.builder().save();
    dongle_ = std::make_unique<dongle::DongleFirmware>(
        description, machine_.builder().plugged().back(), std::move(setup));
    {
        std::lock_guard lock(recorderMutex);
        recorder = &codes_;
    }
    prepareHidHost();
    zd_Util_CreateQueueDir();
    zd_Log_Init();
    zd_Kestro_Wifi_PreInit(ZD_KESTRO_MODE_NORMAL);
    // An empty name gives the path of the volume itself, which is what the engine is started for.
    const std::string volume = libraryPathOnVolume(description, "");
    if (zd_Kestro_Wifi_Init(volume.c_str(), onWifiResponse) != 0) {
        return false;
    }
    return waitForConnectionState(ZD_KESTRO_WIFI_CONNECTED);
}

void WifiEngineTest::TearDown() {
    // A thread held in add() is still inside onWifiResponse and so owns `recorderMutex`. It has to
    // be released first, or the lock below would never be obtained.
    codes_.resume();
    zd_Kestro_Wifi_Stop();
    std::lock_guard lock(recorderMutex);
    recorder = nullptr;
}

bool WifiEngineTest::waitForConnectionState(int32_t state) {
    return codes_.waitUntil([&] { return zd_Kestro_Wifi_ResponseWifiConnectionState() == state; });
}

bool WifiEngineTest::repeatEngineWait(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // `done` is called at least once, and the time limit is checked only between calls, so a long
    // wait inside it can run past the 30 seconds.
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        held = done();
    }
    return held;
}

int32_t WifiEngineTest::waitForOpenAnswer(tZd_KestroWifi_TcpPortInfoTag* port) {
    int32_t connected = 0;
    repeatEngineWait([&] {
        connected = zd_Kestro_Wifi_TcpWaitForConnected(port, 5000);
        // A result other than 1 is final only once the port has left the opening state; while it
        // is still opening, the wait merely timed out and is repeated.
        return connected == 1 || port->connectState != ZD_KESTRO_WIFI_TCP_OPENING;
    });
    return connected;
}

std::filesystem::path hostPathOnVolume(const machine::Machine& machine, const std::string& name) {
    // Uses the machine's first volume, so the dongle's volume has to be the first one listed.
    return machine.volumeFolder(machine.volumes().front()) / name;
}

}  // namespace kestro::test
