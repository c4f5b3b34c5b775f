// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// TTimer.Interval: another value restarts, the same value changes nothing, 0 stops.
#include "framework/Timer.h"
#include "tests/support/FormFixture.h"
#include "tests/support/ScarceTimer.h"

#include <QTest>
#include <chrono>
#include <thread>

namespace {
class TimerTest : public ApplicationFixture {
  protected:
    TTimer timer{nullptr};
    int events = 0;
    TimerTest() {
        timer.OnTimer = [this](TObject*) { ++events; };
    }
};
} // namespace

TEST_F(TimerTest, StartsStopped) {
    EXPECT_EQ(timer.Interval, 0);
    EXPECT_FALSE(timer.Running());
}

TEST_F(TimerTest, IntervalStartsTheTimerAndEventsArrive) {
    timer.Interval = 10;
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(QTest::qWaitFor([this] { return events >= 2; }, 5000));
}

TEST_F(TimerTest, ZeroStops) {
    timer.Interval = 10;
    timer.Interval = 0;
    EXPECT_FALSE(timer.Running());
    QTest::qWait(50);
    EXPECT_EQ(events, 0);
}

TEST_F(TimerTest, SameValueKeepsTheCountdownAndAnotherValueRestartsIt) {
    constexpr int kLong = 100000;
    timer.Interval = kLong;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timer.Interval = kLong; // unchanged: at least 300 ms of the period are gone
    EXPECT_LE(timer.RemainingTime(), kLong - 300);
    timer.Interval = 2 * kLong; // changed: a whole new period
    EXPECT_GT(timer.RemainingTime(), 2 * kLong - 250);
}

TEST_F(TimerTest, DifferentValueRestartsWithTheNewPeriod) {
    timer.Interval = 5000;
    timer.Interval = 10;
    EXPECT_TRUE(QTest::qWaitFor([this] { return events >= 1; }, 2000));
}

// A timer that could not start holds no interval, so the same value tries again.
TEST_F(TimerTest, FailedStartLeavesItStoppedAndTheSameValueTriesAgain) {
    ScarceTimer failing{nullptr};
    failing.failures = 1;
    EXPECT_THROW(failing.Interval = 901, Exception);
    EXPECT_EQ(failing.Interval, 0);
    EXPECT_FALSE(failing.Running());
    failing.Interval = 901;
    EXPECT_TRUE(failing.Running());
    EXPECT_EQ(failing.Interval, 901);
}

TEST_F(TimerTest, NegativeIntervalIsRefused) {
    EXPECT_THROW(timer.Interval = -1, Exception);
    EXPECT_EQ(timer.Interval, 0);
}
