// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/LocalClock.h"

#include "framework/Application.h"

#include <ctime>

// Reads the system's real-time clock as local time, and narrows readings of the application's
// clock to a time of day or a date. Both narrowing functions need Application to be set.
TLocalDateTime TSystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {
        local.tm_year + 1900, local.tm_mon + 1,          local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec,         int(now.tv_nsec / 1000000)};
}

TTimeOfDay ReadTimeOfDay() {
    const TLocalDateTime now = Application->Clock().Now();
    // Hundredths are cut, not rounded: 987 ms gives 98.
    return {std::uint8_t(now.minute), std::uint8_t(now.hour), std::uint8_t(now.millisecond / 10),
            std::uint8_t(now.second)};
}

TCalendarDate ReadCalendarDate() {
    const TLocalDateTime now = Application->Clock().Now();
    return {now.year, std::uint8_t(now.day), std::uint8_t(now.month)};
}
