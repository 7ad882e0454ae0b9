/*
 * Reports the machine clock as a performance counter in 100 ns ticks, together with the fixed
 * frequency that belongs to it.
 */
#include "kestro_win32/performance_counter.h"

#include "kestro/machine/machine_clock.h"
#include "kestro_win32/errors.h"

namespace {

// Ticks of 100 ns, the frequency Windows reports on current systems.
constexpr LONGLONG kTicksPerSecond = 10'000'000;

}  // namespace

extern "C" BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The divisor is 1,000,000,000 / 10,000,000 = 100, so a clock count of 1,234,567 becomes
    // 12,345 ticks.
    count->QuadPart =
        kestro::machine::MachineClock::now().count() / (1'000'000'000 / kTicksPerSecond);
    return TRUE;
}

extern "C" BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}
