#include "dongle_fixture.h"

namespace kestro::test {

void ReceivedReports::add(std::span<const uint8_t> report) {
    std::lock_guard lock(mutex_);
    reports_.emplace_back(report.begin(), report.end());
    arrived_.notify_all();
}

std::vector<uint8_t> ReceivedReports::waitFor(size_t index) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return reports_.size() > index; });
    // The wait also ends when time runs out, so the size is checked again before indexing.
    return reports_.size() > index ? reports_[index] : std::vector<uint8_t>{};
}

size_t ReceivedReports::count() {
    std::lock_guard lock(mutex_);
    return reports_.size();
}

ServedDongle& DongleMachine::add(machine::Shape shape, const machine::PlugOptions& options) {
    machine_.builder().add(shape, options);
    const machine::Machine& description = machine_.builder().machine();
    auto served = std::make_unique<ServedDongle>();
    served->device = machine_.builder().plugged().back();
    // The handlers keep this plain pointer. It stays valid when the unique_ptr moves into
    // dongles_, because the object itself does not move.
    ServedDongle* target = served.get();
    served->standIn = std::make_unique<dongle::Dongle>(
        description, served->device,
        dongle::DongleHandlers{.keypadOutput = [target](auto r) { target->keypad.add(r); },
                               .wifiOutput = [target](auto r) { target->wifi.add(r); }});
    // The device appears on the machine only once its interfaces are served, as a real device
    // answers as soon as the system lists it.
    machine_.builder().save();
    dongles_.push_back(std::move(served));
    return *dongles_.back();
}

}  // namespace kestro::test
