/*
 * Answers the timer resolution calls by bookkeeping alone; no host timer is changed here.
 * timeBeginPeriod and timeEndPeriod raise and lower a count per period under one mutex, and
 * requestedTimerPeriod reads the smallest period still held from the same map.
 */
#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "kestro_win32/multimedia_timer_state.h"
#include "timeapi.h"

namespace kestro::win32 {

namespace {

// The figures a current Windows reports: 1 ms to about 1000 s.
constexpr UINT kShortestPeriod = 1;
constexpr UINT kLongestPeriod = 1000000;

struct TimerRequests {
    std::mutex mutex;
    std::map<UINT, int> countByPeriod;  // active timeBeginPeriod calls per period
};

TimerRequests& requests() {
    static TimerRequests* instance = new TimerRequests;  // outlives every static destructor
    return *instance;
}

}  // namespace

UINT requestedTimerPeriod() {
    TimerRequests& state = requests();
    std::lock_guard lock(state.mutex);
    // The map is ordered, so its first key is the finest request: with 5 and 1 active this gives
    // 1, and 5 again once 1 has ended. Zero means no request.
    return state.countByPeriod.empty() ? 0 : state.countByPeriod.begin()->first;
}

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc != sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    ptc->wPeriodMin = kShortestPeriod;
    ptc->wPeriodMax = kLongestPeriod;
    return TIMERR_NOERROR;
}

extern "C" MMRESULT timeBeginPeriod(UINT uPeriod) {
    if (uPeriod < kShortestPeriod || uPeriod > kLongestPeriod) {
        return TIMERR_NOCANDO;
    }
    TimerRequests& state = requests();
    std::lock_guard lock(state.mutex);
    ++state.countByPeriod[uPeriod];
    return TIMERR_NOERROR;
}

extern "C" MMRESULT timeEndPeriod(UINT uPeriod) {
    TimerRequests& state = requests();
    std::lock_guard lock(state.mutex);
    auto it = state.countByPeriod.find(uPeriod);
    if (it == state.countByPeriod.end()) {
        return TIMERR_NOCANDO;
    }
    // A period whose count falls to zero must leave the map, or requestedTimerPeriod would go on
    // reporting it.
    if (--it->second == 0) {
        state.countByPeriod.erase(it);
    }
    return TIMERR_NOERROR;
}
