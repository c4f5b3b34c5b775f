// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A local clock that tests set to any instant and step second by second. The instant
// is kept as seconds since the epoch and shown in the process's time zone (TZ).
#pragma once

#include "framework/components/LocalClock.h"

#include <ctime>

class FakeClock : public TLocalClock {
  public:
    TLocalDateTime Now() const override {
        std::tm local{};
        localtime_r(&epoch, &local);
        return LocalDateTimeOf(local, millisecond);
    }

    // Sets a local date and time; day-light saving is decided by the time zone.
    void Set(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        epoch = std::mktime(&local);
    }
    void Advance(long seconds) { epoch += seconds; }

    std::time_t epoch = 0;
    int millisecond = 0;
};
