#include "kestro/dongle/link_schedule.h"

#include <algorithm>

namespace kestro::dongle {

LinkSchedule::Clock::time_point LinkSchedule::book(Clock::time_point now, Clock::duration interval,
                                                   bool senderKeptBusy) {
    const Clock::duration catchUp = kCatchUpSlots * interval;
    if (senderKeptBusy) {
        // Every passed slot stays owed.
    } else if (now - lastSent_ > catchUp) {
        nextSlot_ = std::max(nextSlot_, now);  // the sender was away: the link was idle
    } else {
        // Slots passed while its last report waited for its slot stay owed however many; others
        // only within the catch-up.
        const Clock::duration owed = std::max(Clock::duration{}, lastSent_ - nextSlot_);
        if (nextSlot_ + owed + catchUp <= now) {
            nextSlot_ = now - owed;
        }
    }
    Clock::time_point sendAt = std::max(nextSlot_, now);
    if (sendAt > now) {
        burst_ = 0;
    } else {
        burst_ = now - lastSent_ < interval / 2 ? burst_ + 1 : 1;
        if (burst_ > kCatchUpSlots && now - nextSlot_ > catchUp) {
            sendAt = now + kCatchUpPauseSlots * interval;
            burst_ = 0;
        }
    }
    nextSlot_ += interval;
    return sendAt;
}

void LinkSchedule::sent(Clock::time_point now) {
    lastSent_ = std::max(lastSent_, now);
    if (burst_ == 0 && now >= nextSlot_) {
        burst_ = 1;  // it went so late that the next report is behind: a burst begins with it
    }
}

}  // namespace kestro::dongle
