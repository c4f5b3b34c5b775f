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

    // What the C library makes of the current second, and the clock's reading in it; tries
    // again when a second begins between the two. The second comes from the same clock the
    // program reads (time() may lag it by a scheduler tick).
    static std::pair<std::tm, TLocalDateTime> ReadingWithItsSecond(const TSystemClock& clock) {
        for (;;) {
            const std::time_t before = Second();
            const TLocalDateTime reading = clock.Now();
            if (Second() != before)
                continue;
            std::tm local{};
            localtime_r(&before, &local);
            return {local, reading};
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

void ExpectSameSecond(const std::tm& local, const TLocalDateTime& reading) {
    EXPECT_EQ(reading.year, local.tm_year + 1900);
    EXPECT_EQ(reading.month, local.tm_mon + 1);
    EXPECT_EQ(reading.day, local.tm_mday);
    EXPECT_EQ(reading.hour, local.tm_hour);
    EXPECT_EQ(reading.minute, local.tm_min);
    EXPECT_EQ(reading.second, local.tm_sec);
    EXPECT_GE(reading.millisecond, 0);
    EXPECT_LT(reading.millisecond, 1000);
}

TEST_F(FixedZone, ReadingIsTheLocalTimeOfItsSecond) {
    const TSystemClock clock;
    const auto [local, reading] = ReadingWithItsSecond(clock);
    ExpectSameSecond(local, reading);
}

TEST_F(FixedZone, ReadingsFollowIntoTheNextSeconds) {
    const TSystemClock clock;
    // Several readings a second, as the clock's polls make them, until two new seconds have
    // begun by the C library's count.
    int last = ReadingWithItsSecond(clock).first.tm_sec;
    for (int turns = 0; turns < 2;) {
        const auto [local, reading] = ReadingWithItsSecond(clock);
        ExpectSameSecond(local, reading);
        if (local.tm_sec != last)
            ++turns, last = local.tm_sec;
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
