// The slots of one direction of a USB interrupt link: the endpoint carries a report in each
// polling interval while the sender brings one. The stand-in's sender is a thread that a busy
// machine may run late: the slots that pass while a report waits for its slot, or while the
// sender waited for nothing but the processor, are still used afterwards, so the link keeps its
// rate, but never more than the link carries. Other passed slots are used only within the
// catch-up, and none after the sender was away longer: the link was idle. Not thread-safe: its
// owner locks.
#pragma once

#include <chrono>

namespace kestro::dongle {

class LinkSchedule {
  public:
    using Clock = std::chrono::steady_clock;

    // A sender up to this many slots behind sends at once, in the slots it passed. One further
    // behind (woken very late) sends bursts of as many reports, a pause of half as many slots
    // apart, until it is back within them, so that a host reader that keeps up with the link
    // is not flooded. A sender that comes this many slots after its last report went was away.
    static constexpr int kCatchUpSlots = 8;
    static constexpr int kCatchUpPauseSlots = kCatchUpSlots / 2;

    // A report comes to the link at `now`: books the next slot (`interval` apart) for it and
    // returns when it goes, `now` or later. `senderKeptBusy`: since the last report went, its
    // sender waited for nothing (no data, no room, no lock), so the time it was away was the
    // machine's, not the link's.
    Clock::time_point book(Clock::time_point now, Clock::duration interval,
                           bool senderKeptBusy = false);
    // The report booked last went at `now`.
    void sent(Clock::time_point now);

  private:
    Clock::time_point nextSlot_{};
    Clock::time_point lastSent_{};
    int burst_ = 0;  // reports that went at once, each less than half a slot after the last
};

}  // namespace kestro::dongle
