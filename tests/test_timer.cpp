// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// TTimer.Interval: another value restarts, the same value changes nothing, 0 stops.
#include "framework/components/Timer.h"
#include "tests/support/FormFixture.h"
#include "tests/support/ScarceTimer.h"

#include <QElapsedTimer>
#include <QTest>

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
    // Five periods of the event loop: a timer still running would deliver in the first.
    EXPECT_FALSE(QTest::qWaitFor([this] { return events > 0; }, 50));
}

TEST_F(TimerTest, SameValueKeepsTheCountdownAndAnotherValueRestartsIt) {
    constexpr int kLong = 100000;
    constexpr int kGone = 50; // of the period, before the same value is set again
    timer.Interval = kLong;
    ASSERT_TRUE(QTest::qWaitFor([this] { return timer.RemainingTime() <= kLong - kGone; }, 5000));
    timer.Interval = kLong; // unchanged: the countdown goes on
    EXPECT_LE(timer.RemainingTime(), kLong - kGone);
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    timer.Interval = 2 * kLong; // changed: a whole new period, less only the time since
    const int remaining = timer.RemainingTime();
    // One millisecond for rounding; a kept countdown would be at least kGone short.
    EXPECT_GE(remaining, 2 * kLong - sinceRestart.elapsed() - 1);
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
