// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A whole day on the clock, second by second through midnight, with a poll in every second
// as the timer makes one: the hour count, the order of the photographs and the second label.
#include "engine/LabelGeometry.h"
#include "tests/support/FormFixture.h"
#include "tests/support/TaggedPictures.h"

#include <string>
#include <vector>

namespace {

class CountingForm : public TForm1 {
  public:
    using TForm1::TForm1;
    int labelMoves = 0;
    void MoveSecondLabel() override {
        ++labelMoves;
        TForm1::MoveSecondLabel();
    }
};

class DayRun : public BasicFormFixture<CountingForm> {};

int NextInCycle(int tag) {
    switch (tag) {
    case kFlowerTag:
        return kGardenTag;
    case kGardenTag:
        return kCitySquareTag;
    default:
        return kFlowerTag;
    }
}

TEST_F(DayRun, SecondBySecondThroughMidnight) {
    clock.Set(2024, 2, 8, 12, 0, 30); // no settings file: the hour count starts at 0
    CountingForm* form = CreateWindow();
    TagPictures(form);
    Tick();
    ASSERT_EQ(form->hourCount, 1);

    std::vector<int> shownAtFullHour;
    for (int i = 0; i < 24 * 60 * 60; ++i) {
        clock.Advance(1);
        const int countBefore = form->hourCount;
        const int movesBefore = form->labelMoves;
        Tick();
        const bool newHour = form->curMin == 0 && form->curSec == 0;
        Tick(); // the same second again
        ASSERT_EQ(form->labelMoves, movesBefore + 1) << "tick " << i;
        const SecondLabelPlace place = SecondLabelPosition(form->curSec);
        ASSERT_EQ(form->MayLabel->Top, place.top) << "tick " << i;
        ASSERT_EQ(form->MayLabel->Left, place.left) << "tick " << i;
        ASSERT_EQ(form->hourCount, countBefore + (newHour ? 1 : 0)) << "tick " << i;
        if (newHour) {
            // The top-left corner pixel shows which photograph lies over the whole clock.
            const TColor corner = form->ImageFront->Canvas->GetPixel(2, 2);
            const int tag = static_cast<int>(corner >> 16);
            ASSERT_EQ(corner, Tagged(tag, 2, 2)) << form->curHour << ":00";
            shownAtFullHour.push_back(tag);
        }
    }

    EXPECT_EQ(form->hourCount, 25);
    ASSERT_EQ(shownAtFullHour.size(), 24u);
    // The start chose the flower (count 0) for its first two minute changes; the garden
    // follows, and then the cycle goes on hour by hour.
    EXPECT_EQ(shownAtFullHour.front(), kGardenTag);
    for (std::size_t h = 1; h < shownAtFullHour.size(); ++h) {
        EXPECT_EQ(shownAtFullHour[h], NextInCycle(shownAtFullHour[h - 1])) << "hour " << h;
    }
    // Midnight is an hour change like any other: the date moved on with it.
    EXPECT_EQ(form->DateLabel->Caption.value(), "2024.2.9");
    EXPECT_EQ(form->MayLabel->Caption.value(), "9.Feb.");
}

} // namespace
