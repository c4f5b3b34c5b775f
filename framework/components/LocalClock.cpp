// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/LocalClock.h"

#include "framework/components/Application.h"

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace {
constexpr const char* kSystemZoneFile = "/etc/localtime";
}

// The C library reads the zone once and keeps it; localtime_r never looks again. One stat a
// second tells whether the system's zone changed (a replaced file, as a desktop's date and
// time settings leave it), and only then is the zone read again.
void TSystemClock::FollowZoneChanges() const {
    if (std::getenv("TZ"))
        return; // a zone of the user's own; it cannot change under the program
    struct stat st {};
    ZoneFileStamp stamp;
    if (stat(kSystemZoneFile, &st) == 0)
        stamp = {true,
                 static_cast<unsigned long long>(st.st_dev),
                 static_cast<unsigned long long>(st.st_ino),
                 static_cast<unsigned long long>(st.st_size),
                 st.st_mtim.tv_sec,
                 st.st_mtim.tv_nsec,
                 st.st_ctim.tv_sec,
                 st.st_ctim.tv_nsec};
    if (stamp == zoneFile_)
        return;
    zoneFile_ = stamp;
    tzset();
}

TLocalDateTime TSystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != lastSecond_) {
        FollowZoneChanges();
        lastSecond_ = now.tv_sec;
        lastLocal_ = LocalDateTimeAt(now.tv_sec);
    }
    TLocalDateTime reading = lastLocal_;
    reading.millisecond = int(now.tv_nsec / 1000000);
    return reading;
}

TLocalDateTime LocalDateTimeOf(const std::tm& local, int millisecond) {
    return {std::int64_t{local.tm_year} + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            millisecond};
}

namespace {
// The proleptic Gregorian date of a day counted from 1970-01-01 (Howard Hinnant's
// civil_from_days), and the time of day.
TLocalDateTime UtcDateTimeAt(std::int64_t seconds) {
    constexpr std::int64_t kDay = 86400;
    std::int64_t days = seconds / kDay, rest = seconds % kDay;
    if (rest < 0)
        rest += kDay, --days;
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2),
            month,
            int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1),
            int(rest / 3600),
            int(rest / 60 % 60),
            int(rest % 60),
            0};
}
} // namespace

TLocalDateTime LocalDateTimeAt(std::int64_t seconds) {
    const std::time_t second = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&second, &local))
        return LocalDateTimeOf(local);
    return UtcDateTimeAt(seconds);
}

TTimeOfDay ReadTimeOfDay() {
    const TLocalDateTime now = Application->Clock().Now();
    return {std::uint8_t(now.minute), std::uint8_t(now.hour), std::uint8_t(now.millisecond / 10),
            std::uint8_t(now.second)};
}

TCalendarDate ReadCalendarDate() {
    const TLocalDateTime now = Application->Clock().Now();
    return {now.year, std::uint8_t(now.day), std::uint8_t(now.month)};
}
