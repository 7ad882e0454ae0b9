/*
 * Converts between FILETIME, DOS date and time, and the host's timespec, and sets a file's times
 * through its handle. The conversions go through a 64-bit count of intervals, which intervalsOf
 * and fileTimeOf join from and split into the two DWORDs.
 */
#include "kestro_win32/file_times.h"

#include <chrono>
#include <ctime>

#include <sys/stat.h>

#include "kernel_objects.h"
#include "kestro_win32/errors.h"

namespace kestro::win32 {

namespace {

// FILETIME counts 100 ns intervals since 1601-01-01 UTC.
constexpr int64_t kIntervalsPerSecond = 10'000'000;
// The span is 134,774 days of 86,400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

int64_t intervalsOf(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

FILETIME fileTimeOf(int64_t intervals) {
    const auto value = static_cast<uint64_t>(intervals);
    return FILETIME{static_cast<DWORD>(value & 0xffffffffu), static_cast<DWORD>(value >> 32)};
}

// A null time becomes UTIME_OMIT, which tells futimens to leave that time alone.
timespec timespecOf(const FILETIME* time) {
    if (time == nullptr) {
        return timespec{0, UTIME_OMIT};
    }
    const int64_t intervals = intervalsOf(*time);
    // The remainder is in units of 100 ns. 116,444,736,005,000,000 intervals give second 0 of 1970
    // and 500,000,000 ns.
    return timespec{static_cast<time_t>(intervals / kIntervalsPerSecond - kSecondsFrom1601To1970),
                    static_cast<long>(intervals % kIntervalsPerSecond * 100)};
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" BOOL SetFileTime(HANDLE file, const FILETIME* creationTime,
                            const FILETIME* lastAccessTime, const FILETIME* lastWriteTime) {
    const auto object = lookup<FileObject>(file);
    if (!object) {
        return FALSE;
    }
    if (!object->canWrite()) {
        return fail(ERROR_ACCESS_DENIED);
    }
    // futimens expects the access time first and the modification time second.
    const timespec times[2] = {timespecOf(lastAccessTime), timespecOf(lastWriteTime)};
    if (::futimens(object->descriptor(), times) != 0) {
        return fail(ERROR_ACCESS_DENIED);
    }
    return TRUE;
}

extern "C" BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime) {
    using namespace std::chrono;
    // The date holds years since 1980 in 7 bits, the month in 4 and the day in 5: 0x5821 is
    // 2024-01-01.
    const year_month_day date{year{1980 + (fatDate >> 9)}, month{(fatDate >> 5) & 0x0fu},
                              day{fatDate & 0x1fu}};
    const unsigned hours = fatTime >> 11;
    const unsigned minutes = (fatTime >> 5) & 0x3f;
    // Seconds are stored in steps of two, so field values 30 and 31 give 60 and 62 and are refused
    // below.
    const unsigned seconds = (fatTime & 0x1f) * 2;
    // The fields can hold impossible dates, such as month 0 or 31 April, so the date must pass
    // ok() before it is converted to days.
    if (fileTime == nullptr || !date.ok() || hours > 23 || minutes > 59 || seconds > 59) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const int64_t unixSeconds =
        sys_days(date).time_since_epoch().count() * 86'400 + hours * 3'600 + minutes * 60 + seconds;
    *fileTime = fileTimeOf((unixSeconds + kSecondsFrom1601To1970) * kIntervalsPerSecond);
    return TRUE;
}

// Windows applies the time zone's current offset from UTC, whatever the date being converted.
extern "C" BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    if (localFileTime == nullptr || fileTime == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    // tm_gmtoff is the offset east of UTC in seconds, so it is subtracted: at UTC+1, 12:00 local
    // becomes 11:00 UTC.
    const time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    *fileTime = fileTimeOf(intervalsOf(*localFileTime) - local.tm_gmtoff * kIntervalsPerSecond);
    return TRUE;
}
