// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The tick: change detection, the order of its steps, its intervals and the hour count.
#include "tests/support/FormFixture.h"
#include "tests/support/RecordingForm.h"
#include "tests/support/ScarceTimer.h"
#include "tests/support/ScopedTimeZone.h"

#include <climits>
#include <functional>

namespace {
using Steps = std::vector<std::string>;

class TickTest : public BasicFormFixture<RecordingForm> {
  protected:
    RecordingForm* form = nullptr;

    // Starts the clock at a time and runs its first tick, then forgets what it recorded.
    void StartAt(int hour, int minute, int second) {
        clock.Set(2024, 2, 8, hour, minute, second);
        form = CreateWindow();
        Tick();
        form->steps.clear();
    }
    Steps TickAt(int hour, int minute, int second) {
        clock.Set(2024, 2, 8, hour, minute, second);
        form->steps.clear();
        Tick();
        return form->steps;
    }
};

const Steps& kMinuteOfTheHour = kMinuteOfTheHourSteps;
} // namespace

TEST_F(TickTest, FirstTickSeesSecondMinuteAndHourChangeAndCountsOneHour) {
    clock.Set(2024, 2, 8, 10, 31, 0);
    form = CreateWindow();
    const int countAtStart = form->hourCount;
    EXPECT_EQ(form->Timer->Interval, 100);

    Tick();

    Steps expected = kMinuteOfTheHour;
    expected.insert(expected.end(), {"UpdateDateLabel", "UpdateMayLabel"});
    // The window's creation recorded its own steps first.
    const Steps ticked(form->steps.end() - Steps::difference_type(expected.size()),
                       form->steps.end());
    EXPECT_EQ(ticked, expected);
    EXPECT_EQ(form->hourCount, countAtStart + 1);
    EXPECT_EQ(form->Timer->Interval, 901);
    EXPECT_EQ(form->prevSec, 61);
    EXPECT_EQ(form->prevMin, 61);
    EXPECT_EQ(form->prevHour, 25);
    EXPECT_EQ(form->curHour, 10);
    EXPECT_EQ(form->curMin, 31);
    EXPECT_EQ(form->curSec, 0);
}

TEST_F(TickTest, SameSecondOnlyPollsAgain) {
    StartAt(10, 31, 5);
    const int count = form->hourCount;
    EXPECT_TRUE(TickAt(10, 31, 5).empty());
    EXPECT_EQ(form->Timer->Interval, 20);
    EXPECT_EQ(form->hourCount, count);
}

TEST_F(TickTest, NewSecondMovesTheLabelAndSleeps901) {
    StartAt(10, 31, 5);
    EXPECT_EQ(TickAt(10, 31, 6), Steps{"MoveSecondLabel"});
    EXPECT_EQ(form->Timer->Interval, 901);
}

TEST_F(TickTest, LastMinuteRevealsOnEveryNewSecond) {
    StartAt(10, 59, 0);
    EXPECT_EQ(TickAt(10, 59, 1), (Steps{"MoveSecondLabel", "RevealLastMinute"}));
    EXPECT_EQ(TickAt(10, 59, 15), (Steps{"MoveSecondLabel", "RevealLastMinute"}));
    EXPECT_TRUE(TickAt(10, 59, 15).empty());
}

TEST_F(TickTest, HourChangeWithoutMinuteChangeIsNotHandled) {
    StartAt(10, 31, 0);
    const int count = form->hourCount;
    // The system clock moved by a whole hour and one second.
    EXPECT_EQ(TickAt(11, 31, 1), Steps{"MoveSecondLabel"});
    EXPECT_EQ(form->hourCount, count);
    EXPECT_EQ(form->curHour, 11);
    // The next minute change sees no hour change any more.
    EXPECT_EQ(TickAt(11, 32, 0), kMinuteOfTheHour);
    EXPECT_EQ(form->hourCount, count);
}

TEST_F(TickTest, MidnightIsAnHourChange) {
    StartAt(23, 59, 59);
    const int count = form->hourCount;
    clock.Advance(1); // 9 February, 0:00:00
    form->steps.clear();
    Tick();
    const Steps expected = {"MoveSecondLabel",     "RestoreFace",     "DrawMinuteHand",
                            "DrawHourHand",        "UpdateTimeLabel", "RevealFullPicture",
                            "DrawMinuteHand",      "DrawHourHand",    "UpdateTimeLabelVisibility",
                            "ChooseRevealPicture", "UpdateDateLabel", "UpdateMayLabel"};
    EXPECT_EQ(form->steps, expected);
    EXPECT_EQ(form->hourCount, count + 1);
    EXPECT_EQ(form->dateNow.day, 9);
}

namespace {
// The local date moves on while the hour stays, thirty seconds into a minute.
struct DateMoveCase {
    const char* name;
    const char* zone;
    int year, month, day; // the date at the start, 19:20:10 local time
    std::function<void(FakeClock&, ScopedTimeZone&)> move;
    const char* dateText;
    const char* mayText;
};

const DateMoveCase kDateMoves[] = {
    // A laptop asleep from one evening to the next.
    {"SleepOfADay", "UTC0", 2026, 12, 16,
     [](FakeClock& clock, ScopedTimeZone&) { clock.Advance(24 * 3600 + 30); }, "2026.12.17",
     "17.Dec."},
    // Honolulu to Kiritimati: the same hour and minute, a day later.
    {"ZoneAcrossTheDateLine", "<-10>10", 2026, 12, 16,
     [](FakeClock& clock, ScopedTimeZone& zone) {
         clock.Advance(30);
         zone.Change("<+14>-14");
     },
     "2026.12.17", "17.Dec."},
    {"ClockSetBackTo1900", "UTC0", 1970, 1, 1,
     [](FakeClock& clock, ScopedTimeZone&) { clock.Set(1900, 3, 1, 19, 20, 40); }, "1900.3.1",
     "1.Mar."},
};

void PrintTo(const DateMoveCase& c, std::ostream* out) {
    *out << c.name;
}

class TickDateMove : public TickTest, public ::testing::WithParamInterface<DateMoveCase> {};
} // namespace

// The labels follow the calendar from the next change of the minute, as at a new hour, while
// the hour count goes on counting hour changes only.
TEST_P(TickDateMove, NewDateShowsAtTheNextMinute) {
    const DateMoveCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    clock.Set(c.year, c.month, c.day, 19, 20, 10);
    form = CreateWindow();
    Tick();
    const std::string dateBefore = form->DateLabel->Caption.value();
    const std::string mayBefore = form->MayLabel->Caption.value();
    const int count = form->hourCount;

    c.move(clock, zone);
    form->steps.clear();
    Tick();
    EXPECT_EQ(form->steps, Steps{"MoveSecondLabel"});
    EXPECT_EQ(form->DateLabel->Caption.value(), dateBefore);
    EXPECT_EQ(form->MayLabel->Caption.value(), mayBefore);

    clock.Advance(20); // 19:21:00
    form->steps.clear();
    Tick();
    Steps expected = kMinuteOfTheHour;
    expected.insert(expected.end(), {"UpdateDateLabel", "UpdateMayLabel"});
    EXPECT_EQ(form->steps, expected);
    EXPECT_EQ(form->DateLabel->Caption.value(), c.dateText);
    EXPECT_EQ(form->MayLabel->Caption.value(), c.mayText);
    EXPECT_EQ(form->hourCount, count);

    // Shown once: the minutes after it leave the labels alone.
    clock.Advance(61); // 19:22:01
    form->steps.clear();
    Tick();
    EXPECT_EQ(form->steps, kMinuteOfTheHour);
}

INSTANTIATE_TEST_SUITE_P(TickTest, TickDateMove, ::testing::ValuesIn(kDateMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickTest, BackwardMinuteCountsAsAChange) {
    StartAt(10, 31, 0);
    EXPECT_EQ(TickAt(10, 20, 1), kMinuteOfTheHour);
}

TEST_F(TickTest, PhotographIsChosenBeforeTheHourCountGrows) {
    StartAt(10, 59, 30);
    const int before = form->hourCount;
    form->countsAtChoice.clear();
    TickAt(11, 0, 0);
    EXPECT_EQ(form->countsAtChoice, std::vector<int>{before});
    EXPECT_EQ(form->hourCount, before + 1);
}

TEST_F(TickTest, HourCountWrapsAtItsLargestValue) {
    clock.Set(2024, 2, 8, 10, 31, 0);
    form = CreateWindow();
    form->hourCount = INT_MAX;
    Tick();
    EXPECT_EQ(form->hourCount, INT_MIN);
}

TEST_F(TickTest, FailingStepIsShownAndTheClockGoesOn) {
    StartAt(10, 31, 30);
    form->failIn = "DrawHourHand";
    TickAt(10, 32, 0);
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0].caption, "Quorvel");
    EXPECT_EQ(shownErrors[0].message, "failure in DrawHourHand");
    EXPECT_EQ(form->Timer->Interval, 901);
    EXPECT_TRUE(form->Timer->Running());

    form->failIn.clear();
    EXPECT_EQ(TickAt(10, 33, 1), kMinuteOfTheHour);
    EXPECT_EQ(shownErrors.size(), 1u);
}

namespace {
struct TimerFailureCase {
    const char* name;
    int secondOfTheTick; // 5 again: the tick only polls; 6: a new second
};

class TickTimerFailure : public TickTest, public ::testing::WithParamInterface<TimerFailureCase> {};
} // namespace

// The tick's own re-arm fails: the error is shown, and the timer runs again all the same.
TEST_P(TickTimerFailure, ErrorIsShownAndTheTimerRunsAgain) {
    StartAt(10, 31, 5);
    auto* timer = new ScarceTimer(form);
    timer->OnTimer = form->Timer->OnTimer;
    form->Timer->Interval = 0;
    form->Timer = timer;
    timer->failures = 1;

    TickAt(10, 31, GetParam().secondOfTheTick);
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0].message, "Not enough timers available");
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(timer->Interval, 901);
    EXPECT_GT(timer->RemainingTime(), 800);
}

const TimerFailureCase kTimerFailureCases[] = {{"AtThePoll", 5}, {"AfterANewSecond", 6}};
INSTANTIATE_TEST_SUITE_P(TickTest, TickTimerFailure, ::testing::ValuesIn(kTimerFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });
