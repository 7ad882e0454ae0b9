/*
 * Gives the tests their host side: two code recorders and a simulated machine. The two callbacks
 * pass each code to a process-wide recorder, which a test then reads or waits on under a lock. The
 * served machine keeps a saved description and, for each device with HID interfaces, firmware in
 * this process, indexed in the order of adding. Each change is saved to the description before
 * firmware is started or stopped.
 */
#include "service_host.h"

#include <filesystem>

namespace kestro::test {

namespace km = kestro::machine;

void ReceivedCodes::add(uint32_t code) {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
    arrived_.notify_all();
}

std::vector<uint32_t> ReceivedCodes::codes() {
    std::lock_guard lock(mutex_);
    return codes_;
}

size_t ReceivedCodes::count(uint32_t code) {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(codes_.begin(), codes_.end(), code));
}

bool ReceivedCodes::waitFor(uint32_t code, size_t times) {
    // The predicate counts from the start of the recording, so codes that came before this call
    // count too: waiting for a second connection needs times = 2.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(20), [&] {
        return static_cast<size_t>(std::count(codes_.begin(), codes_.end(), code)) >= times;
    });
}

namespace {

void onButton(uint32_t code) {
    buttonCodes().add(code);
}

void onWifiResponse(uint32_t code) {
    wifiCodes().add(code);
}

}  // namespace

ReceivedCodes& buttonCodes() {
    static ReceivedCodes codes;
    return codes;
}

ReceivedCodes& wifiCodes() {
    static ReceivedCodes codes;
    return codes;
}

zd_KestroServiceCallBackFuncTag* recordingCallbacks() {
    static zd_KestroServiceCallBackFuncTag callbacks = {onButton, onWifiResponse};
    return &callbacks;
}

size_t threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

std::string volumeLibraryPath(const km::Machine& machine) {
#ifdef ZD_FLAVOUR_WINDOWS
    return machine.volumes().front().drive + "\\";
#else
    return "/Volumes/" + machine.volumes().front().name;
#endif
}

ServedMachine::ServedMachine() : description_(km::Machine::empty()) {
    machine_.builder().timeFactor(kTimeFactor);
    description_ = machine_.builder().save();
}

void ServedMachine::add(km::Shape shape, const km::PlugOptions& options) {
    machine_.builder().add(shape, options);
    description_ = machine_.builder().save();
    served_.emplace_back();
    serve(served_.size() - 1, machine_.builder().plugged().back());
}

void ServedMachine::serve(size_t index, const km::PlugResult& device) {
    served_.at(index).device = device;
    // Without HID interfaces firmware stays null, and dongle(index) must not be used for that
    // index.
    if (!device.hidIds.empty()) {
        served_.at(index).firmware = std::make_unique<dongle::DongleFirmware>(description_, device);
    }
}

void ServedMachine::unplug(size_t index) {
    description_.removePlugged(served_.at(index).device.plugId);
    description_.save();
    if (served_.at(index).firmware) {
        served_.at(index).firmware->unplug();
    }
}

void ServedMachine::plugAgain(size_t index, km::Shape shape, const km::PlugOptions& options) {
    const km::PlugResult device = km::plug(description_, shape, options);
    description_.save();
    // Dropped first, since serve() leaves firmware alone for a device without HID interfaces and
    // the old one would stay.
    served_.at(index).firmware.reset();
    serve(index, device);
}

}  // namespace kestro::test
