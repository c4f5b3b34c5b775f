// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The tick: notices a new second, minute and hour and runs the steps that bring the
// clock up to date, in a fixed order. The heavy drawing happens once a minute.
#include "app/Unit1.h"
#include "engine/RevealPlan.h"

namespace {
constexpr int kFirstMinute = 0;
constexpr int kLastMinute = 59;
} // namespace

void TForm1::TimerTimer(TObject*) {
    Timer->Interval = 0;
    prevSec = curSec;
    prevMin = curMin;
    prevHour = curHour;
    timeNow = ReadTimeOfDay();
    curSec = timeNow.second;
    curHour = timeNow.hour;
    curMin = timeNow.minute;

    try {
        if (prevSec == curSec) {
            Timer->Interval = kPollMs;
            return;
        }

        MoveSecondLabel();
        if (curMin == kLastMinute)
            RevealLastMinute();

        if (prevMin != curMin) {
            RestoreFace();
            DrawHands(); // and places the time label on the hour hand
            UpdateTimeLabel();
            if (curMin == kFirstMinute)
                RevealFullPicture();
            if (curMin > kFirstMinute && curMin < kLastMinute)
                RevealQuadrants();
            UpdateTimeLabelVisibility();
            ChooseRevealPicture();
            // The hour is only looked at when the minute changes too.
            if (prevHour != curHour) {
                UpdateDateLabel();
                UpdateMayLabel();
                hourCount = NextHourCount(hourCount);
            } else if (ReadCalendarDate() != dateNow) {
                // A new date within the same hour: a sleep of whole days, a zone across the
                // date line, the clock set to another day. The hour count stays, since no
                // hour changed.
                UpdateDateLabel();
                UpdateMayLabel();
            }
        }
        Timer->Interval = kAfterNewSecondMs;
    } catch (...) {
        // The error is shown by the application; the clock must not stand still for it,
        // even when the error was the timer failing to start. The timer holds 0 here: the
        // tick stopped it, and a start that fails leaves it stopped.
        Timer->Interval = kAfterNewSecondMs;
        throw;
    }
}
