// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The system clock as the program reads it: the local date and time of the C library for the
// same second, worked out once a second, with the milliseconds of each reading.
#include "framework/components/LocalClock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>

namespace {

// A zone that is the same at every date, set for the test and put back after it.
class FixedZone : public ::testing::Test {
  protected:
    FixedZone() {
        if (const char* was = std::getenv("TZ"))
            saved_ = was, hadTz_ = true;
        setenv("TZ", "QRV-5:30", 1);
        tzset();
    }
    ~FixedZone() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The current second and the clock's reading in it; tries again when a second begins
    // between the two. The second comes from the same clock the program reads (time() may
    // lag it by a scheduler tick).
    static std::pair<std::time_t, TLocalDateTime> ReadingWithItsSecond(const TSystemClock& clock) {
        for (;;) {
            const std::time_t before = Second();
            const TLocalDateTime reading = clock.Now();
            if (Second() == before)
                return {before, reading};
        }
    }

  private:
    static std::time_t Second() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    }

    std::string saved_;
    bool hadTz_ = false;
};

// The zone is five and a half hours ahead of UTC all year: read back as UTC, the reading is
// its second moved on by that much (timegm works the other way from localtime_r).
constexpr std::time_t kZoneAhead = 5 * 3600 + 30 * 60;

void ExpectSameSecond(std::time_t second, const TLocalDateTime& reading) {
    std::tm fields{};
    fields.tm_year = int(reading.year - 1900);
    fields.tm_mon = reading.month - 1;
    fields.tm_mday = reading.day;
    fields.tm_hour = reading.hour;
    fields.tm_min = reading.minute;
    fields.tm_sec = reading.second;
    EXPECT_EQ(timegm(&fields), second + kZoneAhead);
    // timegm puts fields out of their range right; the reading's must be in it already.
    EXPECT_EQ(std::tuple(fields.tm_year + std::int64_t{1900}, fields.tm_mon + 1, fields.tm_mday,
                         fields.tm_hour, fields.tm_min, fields.tm_sec),
              std::tuple(reading.year, reading.month, reading.day, reading.hour, reading.minute,
                         reading.second));
    EXPECT_GE(reading.millisecond, 0);
    EXPECT_LT(reading.millisecond, 1000);
}

TEST_F(FixedZone, ReadingIsTheLocalTimeOfItsSecond) {
    const TSystemClock clock;
    const auto [second, reading] = ReadingWithItsSecond(clock);
    ExpectSameSecond(second, reading);
}

TEST_F(FixedZone, ReadingsFollowIntoTheNextSeconds) {
    const TSystemClock clock;
    // Several readings a second, as the clock's polls make them, until two new seconds have
    // begun by the C library's count.
    std::time_t last = ReadingWithItsSecond(clock).first;
    for (int turns = 0; turns < 2;) {
        const auto [second, reading] = ReadingWithItsSecond(clock);
        ExpectSameSecond(second, reading);
        if (second != last)
            ++turns, last = second;
        timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
}

// The local time as long as the C library can count its year; past that, UTC's date and time
// instead of what a failed localtime_r leaves.
TEST_F(FixedZone, FarDatesReadAsLocalOrElseUtc) {
    struct Case {
        std::int64_t seconds;
        TLocalDateTime expected;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 5, 30, 0, 0}},
        {951868800 - 19800, {2000, 3, 1, 0, 0, 0, 0}},
        // The last second whose local year is an int from 1900, and the next.
        {67768036191656999, {2147485547, 12, 31, 23, 59, 59, 0}},
        {67768036191657000, {2147485547, 12, 31, 18, 30, 0, 0}},
        {-67768040609827200, {-2147481749, 12, 31, 0, 0, 0, 0}},
        {INT64_MAX, {292277026596, 12, 4, 15, 30, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TLocalDateTime got = LocalDateTimeAt(c.seconds);
        const TLocalDateTime& want = c.expected;
        EXPECT_EQ(std::tuple(got.year, got.month, got.day, got.hour, got.minute, got.second),
                  std::tuple(want.year, want.month, want.day, want.hour, want.minute, want.second));
    }
}

} // namespace
