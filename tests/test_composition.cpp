// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock picture as the real tick composes it, pixel by pixel: the face, both hands and
// the photograph pieces, by minute; and the labels that go with it.
#include "engine/HandGeometry.h"
#include "engine/LabelGeometry.h"
#include "engine/Reveal.h"
#include "tests/support/FormFixture.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TaggedPictures.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 200;

// A block of a photograph on the clock picture: its destination and where its top-left pixel
// comes from.
struct Piece {
    int tag;
    int dstLeft, dstTop, width, height;
    int srcLeft, srcTop;
    bool Covers(int x, int y) const {
        return x >= dstLeft && x < dstLeft + width && y >= dstTop && y < dstTop + height;
    }
};

// Quadrants and halves of the clock picture.
Piece UpperRight(int tag, int sx, int sy) {
    return {tag, 100, 0, 100, 100, sx, sy};
}
Piece LowerRight(int tag, int sx, int sy) {
    return {tag, 100, 100, 100, 100, sx, sy};
}
Piece LowerLeft(int tag, int sx, int sy) {
    return {tag, 0, 100, 100, 100, sx, sy};
}
Piece UpperLeft(int tag, int sx, int sy) {
    return {tag, 0, 0, 100, 100, sx, sy};
}
Piece RightHalf(int tag, int sx, int sy) {
    return {tag, 100, 0, 100, 200, sx, sy};
}
Piece LeftHalf(int tag, int sx, int sy) {
    return {tag, 0, 0, 100, 200, sx, sy};
}
Piece Whole(int tag) {
    return {tag, 0, 0, 200, 200, 0, 0};
}

// The pixels a pair of hands covers, drawn alone on black with the same pens as the clock.
class HandMask {
  public:
    HandMask(int hour, int minute) {
        bitmap_.SetSize(kSize, kSize);
        Draw(clAqua, MinuteHandOutline(MinuteAngle(minute)));
        Draw(clRed, HourHandOutline(HourAngle(hour, minute)));
    }
    TColor At(int x, int y) const { return bitmap_.Canvas()->GetPixel(x, y); }

  private:
    void Draw(TColor color, const HandOutline& outline) {
        TCanvas* canvas = bitmap_.Canvas();
        canvas->Pen->Color = color;
        canvas->Pen->Width = 2;
        canvas->MoveTo(outline.x[0], outline.y[0]);
        for (int i : {1, 2, 3, 0}) {
            canvas->LineTo(outline.x[i], outline.y[i]);
        }
    }
    TBitmap bitmap_;
};

// What the clock picture must hold: the face with the hands of hour:minute, and the pieces,
// laid after the hands (minutes 1-59) or under them (minute 0).
struct Expected {
    int hour, minute;
    std::vector<Piece> pieces;
    bool handsOnTop = false;
    bool withHands = true;
};

TColor ExpectedAt(const Expected& e, const HandMask& hands, int x, int y) {
    const TColor hand = hands.At(x, y);
    const bool isHand = e.withHands && hand != clBlack;
    if (isHand && e.handsOnTop) {
        return hand;
    }
    for (auto it = e.pieces.rbegin(); it != e.pieces.rend(); ++it) {
        if (it->Covers(x, y)) {
            return Tagged(it->tag, it->srcLeft + x - it->dstLeft, it->srcTop + y - it->dstTop);
        }
    }
    return isHand ? hand : Tagged(kFaceTag, x, y);
}

std::string Describe(TColor c) {
    std::ostringstream out;
    out << "(" << (c >> 16 & 0xFF) << "," << (c >> 8 & 0xFF) << "," << (c & 0xFF) << ")";
    return out.str();
}

::testing::AssertionResult ShowsPicture(TForm1* form, const Expected& e) {
    const HandMask hands(e.hour, e.minute);
    TCanvas* canvas = form->ImageFront->Canvas;
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const TColor want = ExpectedAt(e, hands, x, y);
            const TColor got = canvas->GetPixel(x, y);
            if (got != want && wrong++ < 5) {
                first << " at (" << x << "," << y << ") " << Describe(got) << " instead of "
                      << Describe(want) << ";";
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ," << first.str();
}

class Composition : public FormFixture {
  protected:
    TForm1* form = nullptr;

    // A settings file that sets only the hour count that matters here.
    static void WriteSettings(int hourCount, int dateOnHand = 1, const std::string& caption = "") {
        WriteSettingsFile(100, 100, 1, hourCount, dateOnHand, caption);
    }

    // Starts the program at a time with a saved hour count, and runs its first tick.
    void StartAt(int hour, int minute, int second, int hourCount = 0) {
        WriteSettings(hourCount);
        clock.Set(2024, 2, 8, hour, minute, second);
        form = CreateWindow();
        TagPictures(form);
        Tick();
    }
    // The next second, as the timer delivers it.
    void NextSecond() {
        clock.Advance(1);
        Tick();
    }
    void Flags(int a, int b, int c, int d) const {
        EXPECT_EQ(form->handIn12to3, a);
        EXPECT_EQ(form->handIn3to6, b);
        EXPECT_EQ(form->handIn6to9, c);
        EXPECT_EQ(form->handIn9to12, d);
    }
};

// The block copy on its own: shifts move the source only; an empty block copies nothing.
TEST_F(Composition, CopyBlockMovesTheShiftedSourceOnly) {
    StartAt(10, 20, 0);
    TCanvas* front = form->ImageFront->Canvas;
    CopyBlock(form->Back1, form->ImageFront, 10, 20, 3, 2, 30, 40, 5, -3);
    for (int y = 39; y <= 42; ++y) {
        for (int x = 29; x <= 33; ++x) {
            const bool inside = x >= 30 && x < 33 && y >= 40 && y < 42;
            const TColor want = inside ? Tagged(kGardenTag, x - 30 + 15, y - 40 + 17)
                                       : Tagged(kFaceTag, x, y); // the face's upper left
            EXPECT_EQ(front->GetPixel(x, y), want) << x << "," << y;
        }
    }
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -2}}) {
        CopyBlock(form->Back1, form->ImageFront, 0, 0, w, h, 0, 0, 0, 0);
    }
    EXPECT_EQ(front->GetPixel(0, 0), Tagged(kFaceTag, 0, 0));
}

// Within one picture the copy runs pixel by pixel, row by row, so a block moved onto itself
// reads what the copy has just written.
TEST_F(Composition, CopyBlockWithinOnePictureGoesPixelByPixel) {
    StartAt(10, 20, 0);
    CopyBlock(form->Back1, form->Back1, 0, 0, 3, 2, 1, 0, 0, 0);
    TCanvas* canvas = form->Back1->Canvas;
    // Each pixel read the one to its left just after that one was written: the first pixel
    // of each row runs along it, where a copy of the whole row at once would shift the row.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(canvas->GetPixel(1 + j, i), Tagged(kGardenTag, 0, i)) << 1 + j << "," << i;
        }
    }
}

struct MinuteCase {
    const char* name;
    int hourCount; // as saved; the first tick uses its row
    int hour, minute;
    int flags[4]; // 12to3, 3to6, 6to9, 9to12
    std::vector<Piece> pieces;
};

void PrintTo(const MinuteCase& c, std::ostream* os) {
    *os << c.name;
}

class MinuteOfTheHour : public Composition, public ::testing::WithParamInterface<MinuteCase> {};

// Sources by photograph: flower right window (80,40), left window (0,70); garden (100,50) and
// (0,80); city square (100,90) and (50,0). Strips start at the top row.
const MinuteCase kMinuteCases[] = {
    {"HandsLowerRightAndUpperLeft",
     0,
     10,
     20,
     {0, 1, 0, 1},
     {UpperRight(kFlowerTag, 80, 40), LowerLeft(kFlowerTag, 0, 70)}},
    // The left window lands in the lower right, out of its order.
    {"HandsLowerLeftAndUpperLeft",
     1,
     10,
     31,
     {0, 0, 1, 1},
     {UpperRight(kGardenTag, 100, 50), LowerRight(kGardenTag, 0, 80)}},
    {"HandsUpperRightAndLowerRight",
     2,
     2,
     25,
     {1, 1, 0, 0},
     {LowerLeft(kCitySquareTag, 100, 90), UpperLeft(kCitySquareTag, 50, 0)}},
    {"BothHandsUpperLeftStrip",
     2,
     10,
     50,
     {0, 0, 0, 1},
     {RightHalf(kCitySquareTag, 100, 0), LowerLeft(kCitySquareTag, 50, 0)}},
    {"BothHandsUpperRightStrip",
     0,
     1,
     10,
     {1, 0, 0, 0},
     {LowerRight(kFlowerTag, 80, 40), LeftHalf(kFlowerTag, 0, 0)}},
    {"BothHandsLowerLeftStrip",
     1,
     7,
     40,
     {0, 0, 1, 0},
     {RightHalf(kGardenTag, 100, 0), UpperLeft(kGardenTag, 0, 80)}},
    {"HandsUpperRightAndLowerLeft",
     0,
     7,
     10,
     {1, 0, 1, 0},
     {LowerRight(kFlowerTag, 80, 40), UpperLeft(kFlowerTag, 0, 70)}},
    {"HandsUpperRightAndUpperLeft",
     1,
     10,
     5,
     {1, 0, 0, 1},
     {LowerRight(kGardenTag, 100, 50), LowerLeft(kGardenTag, 0, 80)}},
    {"HandsLowerRightAndLowerLeft",
     2,
     4,
     40,
     {0, 1, 1, 0},
     {UpperRight(kCitySquareTag, 100, 90), UpperLeft(kCitySquareTag, 50, 0)}},
    {"BothHandsLowerRightStrip",
     0,
     4,
     20,
     {0, 1, 0, 0},
     {UpperRight(kFlowerTag, 80, 40), LeftHalf(kFlowerTag, 0, 0)}},
    // Counts from an edited settings file: each still shows one of the photographs, with its
    // own windows; below zero the cycle goes on backwards.
    {"EditedCountMinusOne",
     -1,
     10,
     20,
     {0, 1, 0, 1},
     {UpperRight(kCitySquareTag, 100, 90), LowerLeft(kCitySquareTag, 50, 0)}},
    {"EditedCountMinusThree",
     -3,
     10,
     20,
     {0, 1, 0, 1},
     {UpperRight(kFlowerTag, 80, 40), LowerLeft(kFlowerTag, 0, 70)}},
    {"EditedCountSmallest",
     std::numeric_limits<std::int32_t>::min(),
     10,
     20,
     {0, 1, 0, 1},
     {UpperRight(kGardenTag, 100, 50), LowerLeft(kGardenTag, 0, 80)}},
    {"EditedCountLargest",
     std::numeric_limits<std::int32_t>::max(),
     10,
     20,
     {0, 1, 0, 1},
     {UpperRight(kGardenTag, 100, 50), LowerLeft(kGardenTag, 0, 80)}},
};

TEST_P(MinuteOfTheHour, PiecesFillTheQuartersWithoutHands) {
    const MinuteCase& c = GetParam();
    StartAt(c.hour, c.minute, 0, c.hourCount);
    Flags(c.flags[0], c.flags[1], c.flags[2], c.flags[3]);
    EXPECT_TRUE(ShowsPicture(form, {c.hour, c.minute, c.pieces}));
    EXPECT_TRUE(form->TimeLabel->Visible);
}

INSTANTIATE_TEST_SUITE_P(Composition, MinuteOfTheHour, ::testing::ValuesIn(kMinuteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Minute 0: the whole photograph, unshifted, with both hands drawn on it.
TEST_F(Composition, MinuteZeroShowsTheWholePhotographUnderTheHands) {
    StartAt(6, 0, 0, 1);
    EXPECT_TRUE(ShowsPicture(form, {6, 0, {Whole(kGardenTag)}, true}));
    EXPECT_FALSE(form->TimeLabel->Visible);
    // Corners of the hour hand at 6:00 and of the minute hand's tip at minute 0.
    TCanvas* canvas = form->ImageFront->Canvas;
    for (auto [x, y] : {std::pair{105, 95}, {106, 119}, {95, 120}, {94, 96}}) {
        EXPECT_EQ(canvas->GetPixel(x, y), clRed) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{96, 60}, {104, 60}}) {
        EXPECT_EQ(canvas->GetPixel(x, y), clAqua) << x << "," << y;
    }
}

// A minute change while the clock runs draws the whole picture of the new minute, whatever the
// minute before left: its pieces, its hands and the time label's text and place.
TEST_F(Composition, EachKindOfMinuteReplacesThePictureOfTheMinuteBefore) {
    struct Case {
        const char* name;
        int fromMinute; // of hour 10; the first tick shows it
        Expected now;   // from second 0 of this minute
        const char* timeText;
        bool timeVisible;
    };
    // The first tick chose the flower for the next minute change too.
    const Case cases[] = {
        // From the lower half's pieces to the upper right and lower right ones.
        {"WithinTheHour",
         15,
         {10, 32, {UpperRight(kFlowerTag, 80, 40), LowerRight(kFlowerTag, 0, 70)}},
         "10:32",
         true},
        // The clock set back to the hour: no new hour, the whole photograph all the same.
        {"BackToTheHour", 1, {10, 0, {Whole(kFlowerTag)}, true}, "10:00", false},
        {"NewHour", 59, {11, 0, {Whole(kFlowerTag)}, true}, "11:00", false},
        // From the right strip and the lower left window to the plain face.
        {"LastMinute", 58, {10, 59, {}}, "10:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(10, c.fromMinute, 30);
        clock.Set(2024, 2, 8, c.now.hour, c.now.minute, 0);
        Tick();
        EXPECT_TRUE(ShowsPicture(form, c.now));
        EXPECT_EQ(form->TimeLabel->Caption.value(), c.timeText);
        EXPECT_EQ(form->TimeLabel->Visible, c.timeVisible);
        const LabelCorner onTheHourHand = TimeLabelPosition(HourAngle(c.now.hour, c.now.minute));
        EXPECT_EQ(form->TimeLabel->Top, onTheHourHand.top);
        EXPECT_EQ(form->TimeLabel->Left, onTheHourHand.left);
        Restart();
    }
}

// From minute 58 into the next hour, second by second: the plain face in minute 59, its
// quarters at 15, 30 and 45 s, the whole photograph at minute 0, and the next photograph one
// minute after the hour change.
TEST_F(Composition, LastMinuteQuarterByQuarterThenTheNextPhotograph) {
    StartAt(10, 58, 58); // hour count 0: the flower until the second minute change
    // Both hands in the upper left: the flower's right strip and its left window.
    EXPECT_TRUE(
        ShowsPicture(form, {10, 58, {RightHalf(kFlowerTag, 80, 0), LowerLeft(kFlowerTag, 0, 70)}}));
    EXPECT_EQ(form->hourCount, 1);

    NextSecond();
    // The minute change of 10:59 chose the garden (hour count 1).
    const Piece quarters[] = {UpperRight(kGardenTag, 100, 0), LowerRight(kGardenTag, 100, 100),
                              LowerLeft(kGardenTag, 0, 100)};
    for (int second = 0; second < 60; ++second) {
        NextSecond();
        ASSERT_EQ(form->curSec, second);
        Expected e{10, 59, {}};
        for (int q = 0; q < 3 && second >= 15 * (q + 1); ++q) {
            e.pieces.push_back(quarters[q]);
        }
        ASSERT_TRUE(ShowsPicture(form, e)) << "10:59:" << second;
        ASSERT_FALSE(form->TimeLabel->Visible);
    }

    NextSecond();
    EXPECT_TRUE(ShowsPicture(form, {11, 0, {Whole(kGardenTag)}, true}));
    EXPECT_EQ(form->hourCount, 2);

    for (int i = 0; i < 60; ++i) {
        NextSecond();
    }
    // 11:01 still takes the garden's windows; the choice after it moves on to the city square.
    EXPECT_TRUE(ShowsPicture(
        form, {11, 1, {LowerRight(kGardenTag, 100, 50), LowerLeft(kGardenTag, 0, 80)}}));
    EXPECT_TRUE(form->TimeLabel->Visible);
    for (int i = 0; i < 60; ++i) {
        NextSecond();
    }
    EXPECT_TRUE(ShowsPicture(
        form, {11, 2, {LowerRight(kCitySquareTag, 100, 90), LowerLeft(kCitySquareTag, 50, 0)}}));
}

// A start in minute 59 shows only the quarters whose seconds are still to come; a start on
// 15, 30 or 45 covers that second's quarter with the face in the same tick.
TEST_F(Composition, StartInTheLastMinuteShowsOnlyLaterQuarters) {
    // The first tick chooses the row it was started with, the flower for hour count 0.
    const Piece quarters[] = {UpperRight(kFlowerTag, 100, 0), LowerRight(kFlowerTag, 100, 100),
                              LowerLeft(kFlowerTag, 0, 100)};
    for (int startSecond : {0, 15, 30, 45, 50}) {
        SCOPED_TRACE("start at 10:59:" + std::to_string(startSecond));
        StartAt(10, 59, startSecond);
        for (int second = startSecond; second < 60; ++second) {
            Expected e{10, 59, {}};
            for (int q = 0; q < 3; ++q) {
                const int due = 15 * (q + 1);
                if (due > startSecond && second >= due) {
                    e.pieces.push_back(quarters[q]);
                }
            }
            ASSERT_TRUE(ShowsPicture(form, e)) << "10:59:" << second;
            NextSecond();
        }
        // A fresh start uses its starting row for its first two minute changes.
        EXPECT_TRUE(ShowsPicture(form, {11, 0, {Whole(kFlowerTag)}, true}));
        Restart();
    }
}

// The clock set back to second 0 within minute 59: no minute change, so the face replaces
// everything, hands included, until the next minute.
TEST_F(Composition, SetBackToTheStartOfTheLastMinuteLeavesThePlainFace) {
    StartAt(10, 59, 29);
    NextSecond();
    EXPECT_TRUE(ShowsPicture(form, {10, 59, {LowerRight(kFlowerTag, 100, 100)}}));
    clock.Set(2024, 2, 8, 10, 59, 0);
    Tick();
    EXPECT_TRUE(ShowsPicture(form, {10, 59, {}, false, false}));
}

// Every start moves the photograph on by one row: its first tick counts an hour change.
TEST_F(Composition, EachStartMovesThePhotographOnByOneRow) {
    const int tags[] = {kFlowerTag, kGardenTag, kCitySquareTag, kFlowerTag};
    const int rightX[] = {80, 100, 100, 80};
    const int rightY[] = {40, 50, 90, 40};
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        clock.Set(2024, 2, 8, 10, 20, 0);
        form = CreateWindow(); // reads the file the previous run left
        TagPictures(form);
        Tick();
        EXPECT_EQ(form->hourCount, run + 1);
        // At 10:20 the right-hand piece takes the upper right quarter.
        EXPECT_EQ(form->ImageFront->Canvas->GetPixel(150, 20),
                  Tagged(tags[run], 150 + rightX[run] - 100, 20 + rightY[run]));
        Restart(); // saves the hour count
    }
}

// Drawing a hand sets its own flag and leaves the others: the minute hand at 20 and the hour
// hand at 10:20 leave two flags, and flags of the previous minute are cleared first.
TEST_F(Composition, EachHandSetsItsOwnQuadrantFlag) {
    StartAt(10, 15, 59);
    Flags(1, 0, 0, 1);
    clock.Set(2024, 2, 8, 10, 20, 0);
    Tick();
    Flags(0, 1, 0, 1);
}

struct LabelCase {
    int hour, minute, second;
    std::optional<std::pair<int, int>> timeLabelAt; // top, left
    const char* timeText;
    bool timeVisible;
    int mayTop, mayLeft;
};

// The labels after the first tick at a time of day.
TEST_F(Composition, LabelsFollowTheTime) {
    const LabelCase cases[] = {
        {0, 0, 0, std::pair{22, 66}, "0:00", false, 15, 84},
        {0, 1, 5, std::pair{23, 66}, "0:01", true, 25, 123},
        {3, 0, 10, std::pair{92, 135}, "3:00", false, 54, 153},
        {6, 0, 15, std::pair{161, 66}, "6:00", false, 94, 164},
        {9, 1, 25, std::pair{92, -3}, "9:01", true, 164, 124},
        {12, 0, 30, std::pair{23, 66}, "12:00", false, 175, 84},
        {9, 5, 40, std::nullopt, "9:05", true, 135, 14},
        {10, 10, 45, std::nullopt, "10:10", true, 95, 4},
        {23, 59, 50, std::nullopt, "23:59", false, 55, 14},
        {11, 58, 59, std::nullopt, "11:58", true, 15, 75},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                     std::to_string(c.second));
        StartAt(c.hour, c.minute, c.second);
        if (c.timeLabelAt) {
            EXPECT_EQ(form->TimeLabel->Top, c.timeLabelAt->first);
            EXPECT_EQ(form->TimeLabel->Left, c.timeLabelAt->second);
        }
        EXPECT_EQ(form->TimeLabel->Caption.value(), c.timeText);
        EXPECT_EQ(form->TimeLabel->Visible, c.timeVisible);
        EXPECT_EQ(form->MayLabel->Top, c.mayTop);
        EXPECT_EQ(form->MayLabel->Left, c.mayLeft);
        Restart();
    }
}

TEST_F(Composition, DateTextsBeforeAndAfterTheFirstTick) {
    WriteSettings(0);
    clock.Set(2024, 12, 31, 10, 30, 0);
    form = CreateWindow();
    EXPECT_EQ(form->DateLabel->Caption.value(), "12.31\n");
    Tick();
    EXPECT_EQ(form->DateLabel->Caption.value(), "2024.12.31");
    EXPECT_EQ(form->MayLabel->Caption.value(), "31.Dec.");
    EXPECT_STREQ(form->monthText, "Dec.");

    // A new date in the middle of an hour shows from the next change of the minute.
    clock.Set(2025, 1, 1, 10, 30, 5);
    Tick();
    EXPECT_EQ(form->DateLabel->Caption.value(), "2024.12.31");
    clock.Set(2025, 1, 1, 10, 31, 0);
    Tick();
    EXPECT_EQ(form->DateLabel->Caption.value(), "2025.1.1");
    EXPECT_EQ(form->MayLabel->Caption.value(), "1.Jan.");
}

// Only a dateOnHand of exactly 1 shows the date; any other value shows the caption.
namespace {
// The last (or first) second of time_t that the C library can still break into a local date.
std::time_t EndOfLocalTime(bool last) {
    std::time_t valid = 0;
    std::time_t invalid =
        last ? std::numeric_limits<std::time_t>::max() : std::numeric_limits<std::time_t>::min();
    for (;;) {
        const std::time_t middle = valid + (invalid - valid) / 2;
        if (middle == valid)
            return valid;
        std::tm local{};
        (localtime_r(&middle, &local) ? valid : invalid) = middle;
    }
}
} // namespace

// The years there no longer fit the C library's own count from 1900 in an int.
TEST_F(Composition, DateLabelAtTheEndsOfTime) {
    const ScopedTimeZone zone("UTC0");
    const struct {
        bool last;
        const char* date;
    } ends[] = {{true, "2147485547.12.31"}, {false, "-2147481748.1.1"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.date);
        clock.epoch = EndOfLocalTime(end.last);
        form = CreateWindow();
        Tick();
        EXPECT_EQ(form->DateLabel->Caption.value(), end.date);
        Restart();
    }
}

TEST_F(Composition, SecondLabelShowsTheDateOrTheCaption) {
    struct Case {
        int dateOnHand;
        const char* caption;
        const char* shown;
    };
    const Case cases[] = {{1, "Lunch", "8.Feb."},
                          {0, "Lunch", "Lunch"},
                          {2, "Lunch", "Lunch"},
                          {0, "", ""},
                          {-1, "abcdefghijklmno", "abcdefghijklmno"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateOnHand);
        WriteSettings(0, c.dateOnHand, c.caption);
        clock.Set(2024, 2, 8, 10, 30, 0);
        form = CreateWindow();
        Tick();
        EXPECT_EQ(form->MayLabel->Caption.value(), c.shown);
        Restart();
    }
}

} // namespace
