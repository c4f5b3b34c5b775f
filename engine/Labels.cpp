// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The three labels: the second label circling the face, the time on the hour hand, the date.
#include "app/Unit1.h"
#include "engine/LabelGeometry.h"

#include <string>

void TForm1::MoveSecondLabel() {
    const SecondLabelPlace place = SecondLabelPosition(curSec);
    angle = place.angle;
    mayTop = place.top;
    mayLeft = place.left;
    MayLabel->Top = mayTop;
    MayLabel->Left = mayLeft;
}

void TForm1::PlaceTimeLabel(float t) {
    const LabelCorner corner = TimeLabelPosition(t);
    TimeLabel->Top = corner.top;
    TimeLabel->Left = corner.left;
}

void TForm1::UpdateTimeLabel() {
    TimeLabel->Caption = TimeText(curHour, curMin);
    DescribeForScreenReaders();
}

void TForm1::UpdateTimeLabelVisibility() {
    // Minutes 0 and 59 belong to the photograph; the label still follows the time meanwhile.
    TimeLabel->Visible = curMin >= 1 && curMin <= 58;
}

void TForm1::UpdateDateLabel() {
    dateNow = ReadCalendarDate();
    DateLabel->Caption = DateText(dateNow.year, dateNow.month, dateNow.day);
    DescribeForScreenReaders();
}

void TForm1::UpdateMayLabel() {
    std::string text;
    if (dateOnHand == 1) {
        // The date last read; the calendar is not read again here.
        monthText = monthAbbreviations[dateNow.month - 1];
        text = DayMonthText(dateNow.day, monthText);
    } else {
        text = CaptionText(handCaption, sizeof handCaption);
    }
    MayLabel->Caption = text;
    DescribeForScreenReaders();
}

void TForm1::InitDateLabel() {
    dateNow = ReadCalendarDate();
    DateLabel->Caption = InitialDateText(dateNow.month, dateNow.day);
    DescribeForScreenReaders();
}
