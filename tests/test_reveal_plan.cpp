// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/RevealPlan.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

// Checks the plan that reveals a photograph on a 200 x 200 clock picture while leaving the
// quadrants with hands alone. An hour count selects a picture row, its shifts go with the quadrant
// flags into PlanQuadrants, and the two copy pieces that come back are compared with a table, with
// the quadrants they cover and with the picture bounds. Separate tests cover the single quarters
// of the last minute and the full copy. This printer makes a failed comparison show a piece's
// numbers; it stands outside the unnamed namespace so that GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const CopyPiece& p, std::ostream* os) {
    *os << "{src " << p.srcX << "," << p.srcY << " size " << p.width << "x" << p.height << " dst "
        << p.dstX << "," << p.dstY << " shift " << p.shiftX << "," << p.shiftY << "}";
}

namespace {

struct RowCase {
    std::int32_t hourCount;
    int index;
};

TEST(PictureTable, RowByHourCount) {
    // The row is the count modulo 3, rounded toward minus infinity. C++ `%` gives -1 for -1 % 3,
    // which is no row, while row 2 is expected. INT_MIN is 3 * -715827883 + 1, hence row 1.
    const RowCase cases[] = {
        {0, 0},  {1, 1},  {2, 2},  {3, 0},       {6, 0},       {7, 1},
        {-1, 2}, {-2, 1}, {-3, 0}, {INT_MAX, 1}, {INT_MIN, 1}, {INT_MIN + 1, 2},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(PictureRowIndex(c.hourCount), c.index) << "hourCount " << c.hourCount;
    }
}

TEST(PictureTable, NextHourCountWrapsAtTheTop) {
    EXPECT_EQ(NextHourCount(0), 1);
    EXPECT_EQ(NextHourCount(-1), 0);
    EXPECT_EQ(NextHourCount(INT_MAX - 1), INT_MAX);
    // Adding 1 to INT_MAX as a signed int is undefined behaviour, so the wrap has to be made
    // explicitly. INT_MAX and INT_MIN both fall on row 1, so the row repeats at this one step.
    EXPECT_EQ(NextHourCount(INT_MAX), INT_MIN);
    EXPECT_EQ(NextHourCount(INT_MIN), INT_MIN + 1);
}

// Where a piece lands does not depend on the shifts.
constexpr PieceShifts kShifts{11, 12, 13, 14};

// Quadrants by bit: upper right, lower right, lower left, upper left.
enum : unsigned { kUR = 1, kLR = 2, kLL = 4, kUL = 8 };

// Every way two hands can lie: both in one quadrant, or in two. Which piece lands where is
// shown pixel by pixel in the composition tests, for each of these.
struct Combination {
    const char* name;
    QuadrantFlags flags;
};

const Combination kCombinations[] = {
    {"12to3", {1, 0, 0, 0}},       {"3to6", {0, 1, 0, 0}},       {"6to9", {0, 0, 1, 0}},
    {"9to12", {0, 0, 0, 1}},       {"12to3_3to6", {1, 1, 0, 0}}, {"12to3_6to9", {1, 0, 1, 0}},
    {"12to3_9to12", {1, 0, 0, 1}}, {"3to6_6to9", {0, 1, 1, 0}},  {"3to6_9to12", {0, 1, 0, 1}},
    {"6to9_9to12", {0, 0, 1, 1}},
};

void PrintTo(const Combination& c, std::ostream* os) {
    *os << "flags " << c.name;
}

// Derives the mask from the flags by member name, independently of the table's keepFace column, so
// a flag written in the wrong position shows up.
unsigned HandQuadrants(const QuadrantFlags& f) {
    return (f.in12to3 ? kUR : 0u) | (f.in3to6 ? kLR : 0u) | (f.in6to9 ? kLL : 0u) |
           (f.in9to12 ? kUL : 0u);
}

// The quadrants a destination rectangle covers; fails the test if it covers part of one.
unsigned CoveredQuadrants(const CopyPiece& p) {
    unsigned covered = 0;
    for (int qx = 0; qx < 2; ++qx) {
        for (int qy = 0; qy < 2; ++qy) {
            const int x0 = qx * 100, y0 = qy * 100;
            const bool inside = p.dstX <= x0 && x0 + 100 <= p.dstX + p.width && p.dstY <= y0 &&
                                y0 + 100 <= p.dstY + p.height;
            // Edges are half-open, so touching is not overlapping: a piece starting at x = 100 is
            // disjoint from the quadrant that ends there.
            const bool disjoint = p.dstX + p.width <= x0 || x0 + 100 <= p.dstX ||
                                  p.dstY + p.height <= y0 || y0 + 100 <= p.dstY;
            EXPECT_TRUE(inside || disjoint) << "a piece covers part of a quadrant";
            if (inside) {
                covered |= qx == 1 ? (qy == 0 ? kUR : kLR) : (qy == 0 ? kUL : kLL);
            }
        }
    }
    return covered;
}

class QuadrantCombinations : public ::testing::TestWithParam<Combination> {};

TEST_P(QuadrantCombinations, PhotographCoversExactlyTheQuadrantsWithoutHands) {
    const Combination& c = GetParam();
    const QuadrantPlan plan = PlanQuadrants(c.flags, kShifts);
    const unsigned right = CoveredQuadrants(plan.right);
    const unsigned left = CoveredQuadrants(plan.left);
    EXPECT_EQ(right & left, 0u) << "both pieces land on one quadrant";
    EXPECT_EQ((right | left) & HandQuadrants(c.flags), 0u) << "a piece covers a hand";
    EXPECT_EQ(right | left, 15u & ~HandQuadrants(c.flags)) << "a quadrant without a hand is left";
}

// With the real shifts of every photograph, each copy reads inside the 200 x 200 photograph
// and writes inside the clock picture.
TEST_P(QuadrantCombinations, EveryWindowLiesInsideThePictures) {
    const Combination& c = GetParam();
    // Rows repeat every three counts, so 0 to 2 reach them all.
    for (std::int32_t count = 0; count < 3; ++count) {
        const PictureRow row = PictureRowFor(count);
        const PieceShifts shifts{row.leftShiftX, row.leftShiftY, row.rightShiftX, row.rightShiftY};
        const QuadrantPlan plan = PlanQuadrants(c.flags, shifts);
        for (const CopyPiece& p : {plan.right, plan.left}) {
            SCOPED_TRACE("row " + std::to_string(count));
            EXPECT_GE(p.srcX + p.shiftX, 0);
            EXPECT_GE(p.srcY + p.shiftY, 0);
            // The last pixel read is start + width - 1, and 199 is the last valid column. A left
            // window shifted by 50 ends at 0 + 50 + 100 - 1 = 149.
            EXPECT_LE(p.srcX + p.shiftX + p.width - 1, 199);
            EXPECT_LE(p.srcY + p.shiftY + p.height - 1, 199);
            EXPECT_GE(p.dstX, 0);
            EXPECT_GE(p.dstY, 0);
            EXPECT_LE(p.dstX + p.width - 1, 199);
            EXPECT_LE(p.dstY + p.height - 1, 199);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHandPlace, QuadrantCombinations, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ends are inclusive, and the two x bounds come before the two y bounds.
struct Range {
    int x0, x1, y0, y1;
    bool operator==(const Range&) const = default;
};

// Applies the shift to the source only. Row 0's right window starts at column 100 with a shift of
// -20, giving columns 80 to 179.
Range SourceOf(const CopyPiece& p) {
    return {p.srcX + p.shiftX, p.srcX + p.shiftX + p.width - 1, p.srcY + p.shiftY,
            p.srcY + p.shiftY + p.height - 1};
}

struct SourceWindows {
    std::int32_t row;
    Range rightWindow, rightStrip, leftWindow, leftStrip;
};

// The pixel ranges each photograph gives up, by source shape. The flower's right-hand piece
// reads from column 80, never from a negative column.
TEST(QuadrantSources, WindowsByPhotograph) {
    const SourceWindows rows[] = {
        {0, {80, 179, 40, 139}, {80, 179, 0, 199}, {0, 99, 70, 169}, {0, 99, 0, 199}},
        {1, {100, 199, 50, 149}, {100, 199, 0, 199}, {0, 99, 80, 179}, {0, 99, 0, 199}},
        {2, {100, 199, 90, 189}, {100, 199, 0, 199}, {50, 149, 0, 99}, {50, 149, 0, 199}},
    };
    for (const SourceWindows& r : rows) {
        const PictureRow row = PictureRowFor(r.row);
        const PieceShifts s{row.leftShiftX, row.leftShiftY, row.rightShiftX, row.rightShiftY};
        // One flag alone on the right gives a left strip; one alone on the left a right strip.
        const QuadrantPlan handsRight = PlanQuadrants({1, 0, 0, 0}, s);
        // Two plans are enough for all four shapes, since each yields a window on the side with
        // the hand and a strip on the other.
        const QuadrantPlan handsLeft = PlanQuadrants({0, 0, 0, 1}, s);
        SCOPED_TRACE("row " + std::to_string(r.row));
        EXPECT_EQ(SourceOf(handsRight.right), r.rightWindow);
        EXPECT_EQ(SourceOf(handsLeft.right), r.rightStrip);
        EXPECT_EQ(SourceOf(handsLeft.left), r.leftWindow);
        EXPECT_EQ(SourceOf(handsRight.left), r.leftStrip);
    }
}

TEST(LastMinute, QuarterBySecond) {
    struct Case {
        int second;
        std::optional<CopyPiece> piece;
    };
    // Only the exact seconds 15, 30 and 45 copy a quarter; 14 and 16 would expose a range check.
    // Second 0 copies nothing, so the upper left never comes from here. Source and destination
    // coincide, without shifts.
    const Case cases[] = {
        {0, std::nullopt},
        {14, std::nullopt},
        {15, CopyPiece{100, 0, 100, 100, 100, 0, 0, 0}},
        {16, std::nullopt},
        {30, CopyPiece{100, 100, 100, 100, 100, 100, 0, 0}},
        {45, CopyPiece{0, 100, 100, 100, 0, 100, 0, 0}},
        {59, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastMinuteQuarter(c.second), c.piece) << "second " << c.second;
    }
}

} // namespace
