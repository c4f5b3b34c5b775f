// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The local time and date, from one source that tests can set to any instant.
#pragma once

#include <cstdint>
#include <ctime>

// Minute, hour, hundredths, second: the order of the clock's time record.
struct TTimeOfDay {
    std::uint8_t minute;
    std::uint8_t hour;
    std::uint8_t hundredths;
    std::uint8_t second;
};

// The year is as wide as the C library's years can grow: its tm_year is an int counted from
// 1900, so near the end of time_t the year itself no longer fits an int.
struct TCalendarDate {
    std::int64_t year;
    std::uint8_t day;
    std::uint8_t month;
    bool operator==(const TCalendarDate&) const = default;
};

struct TLocalDateTime {
    std::int64_t year = 1970;
    int month = 1, day = 1; // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The C library's local date and time of a second, as the clock reports it.
TLocalDateTime LocalDateTimeOf(const std::tm& local, int millisecond = 0);
// The local date and time of a second since the epoch. Past the years the C library can count
// (its year is an int from 1900) localtime_r fails; then the date and time are UTC's, worked
// out in 64 bits, rather than what the failed call left behind.
TLocalDateTime LocalDateTimeAt(std::int64_t seconds);

class TLocalClock {
  public:
    virtual ~TLocalClock() = default;
    virtual TLocalDateTime Now() const = 0;
};

// The operating system's clock in the local time zone. Without TZ the zone is the system's
// (/etc/localtime), and a new one there counts from the first reading of the next second.
class TSystemClock : public TLocalClock {
  public:
    TLocalDateTime Now() const override;

  private:
    // What /etc/localtime was when the zone was last taken from it.
    struct ZoneFileStamp {
        bool present = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, modifiedNs = 0, changed = 0, changedNs = 0;
        bool operator==(const ZoneFileStamp&) const = default;
    };
    void FollowZoneChanges() const;
    mutable ZoneFileStamp zoneFile_;
    // The last second read (since the epoch) and its local date and time: the clock reads
    // the time several times a second, and only a new second needs the zone.
    mutable long long lastSecond_ = -1;
    mutable TLocalDateTime lastLocal_;
};

// Both read the application's clock.
TTimeOfDay ReadTimeOfDay();
TCalendarDate ReadCalendarDate();
