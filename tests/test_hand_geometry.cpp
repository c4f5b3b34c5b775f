// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/HandGeometry.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using Corners = std::array<std::array<int, 2>, 4>; // (x, y) in drawing order

void ExpectOutline(const HandOutline& got, const Corners& want) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got.x[i], want[i][0]) << "x of corner " << i + 1;
        EXPECT_EQ(got.y[i], want[i][1]) << "y of corner " << i + 1;
    }
}

struct MinuteRow {
    int minute;
    float angle;
    Corners corners;
    Quadrant quadrant;
};

void PrintTo(const MinuteRow& r, std::ostream* os) {
    *os << "minute " << r.minute;
}

class MinuteHandTable : public ::testing::TestWithParam<MinuteRow> {};

TEST_P(MinuteHandTable, AngleCornersAndQuadrant) {
    const MinuteRow& row = GetParam();
    const float t = MinuteAngle(row.minute);
    EXPECT_EQ(t, row.angle);
    EXPECT_EQ(QuadrantOf(t), row.quadrant);
    ExpectOutline(MinuteHandOutline(t), row.corners);
}

INSTANTIATE_TEST_SUITE_P(
    QuarterMarks, MinuteHandTable,
    ::testing::Values(
        MinuteRow{0, 0.0f, {{{96, 105}, {96, 60}, {104, 60}, {104, 105}}}, Quadrant::From12to3},
        // Truncation, not rounding: corner 1 is (95, 97), not a rotated copy of minute 0.
        MinuteRow{
            15, 1.5707951f, {{{95, 97}, {139, 96}, {140, 103}, {96, 104}}}, Quadrant::From12to3},
        MinuteRow{
            30, 3.1415901f, {{{103, 95}, {104, 139}, {97, 140}, {96, 96}}}, Quadrant::From3to6},
        MinuteRow{
            45, 4.7123852f, {{{105, 103}, {61, 104}, {60, 97}, {104, 96}}}, Quadrant::From6to9}),
    [](const auto& info) { return "minute" + std::to_string(info.param.minute); });

struct HourRow {
    int hour;
    int minute;
    float angle;
    Corners corners;
    Quadrant quadrant;
};

void PrintTo(const HourRow& r, std::ostream* os) {
    *os << r.hour << ":" << r.minute;
}

class HourHandTable : public ::testing::TestWithParam<HourRow> {};

TEST_P(HourHandTable, AngleCornersAndQuadrant) {
    const HourRow& row = GetParam();
    const float t = HourAngle(row.hour, row.minute);
    EXPECT_EQ(t, row.angle);
    EXPECT_EQ(QuadrantOf(t), row.quadrant);
    ExpectOutline(HourHandOutline(t), row.corners);
}

constexpr Corners kHourAt0{{{94, 105}, {94, 80}, {106, 80}, {106, 105}}};
constexpr Corners kHourAt3{{{95, 95}, {119, 94}, {120, 105}, {96, 106}}};
constexpr Corners kHourAt6{{{105, 95}, {106, 119}, {95, 120}, {94, 96}}};
constexpr Corners kHourAt9{{{105, 105}, {81, 106}, {80, 95}, {104, 94}}};
constexpr Corners kHourAt1159{{{95, 105}, {94, 81}, {105, 80}, {106, 104}}};

INSTANTIATE_TEST_SUITE_P(
    Table, HourHandTable,
    ::testing::Values(HourRow{0, 0, 0.0f, kHourAt0, Quadrant::From12to3},
                      HourRow{3, 0, 1.5707951f, kHourAt3, Quadrant::From12to3},
                      HourRow{6, 0, 3.1415901f, kHourAt6, Quadrant::From3to6},
                      HourRow{9, 0, 4.7123852f, kHourAt9, Quadrant::From6to9},
                      HourRow{11, 59, 6.2744532f, kHourAt1159, Quadrant::From9to12},
                      // Wraps once: the same angle as twelve hours earlier.
                      HourRow{23, 59, 6.2744532f, kHourAt1159, Quadrant::From9to12},
                      // The rounded float lies just above the wrap point, so it wraps to a
                      // tiny positive angle and every corner moves one pixel from 0:00.
                      HourRow{12,
                              0,
                              2.3681640e-7f,
                              {{{94, 104}, {95, 80}, {106, 81}, {105, 105}}},
                              Quadrant::From12to3},
                      // Afternoon angles differ slightly from the morning's, the pixels do not.
                      HourRow{15, 0, 1.5707948f, kHourAt3, Quadrant::From12to3},
                      HourRow{18, 0, 3.1415904f, kHourAt6, Quadrant::From3to6},
                      HourRow{21, 0, 4.7123852f, kHourAt9, Quadrant::From6to9}),
    [](const auto& info) {
        return "at" + std::to_string(info.param.hour) + "h" + std::to_string(info.param.minute);
    });

struct QuadrantCase {
    int hour; // -1 for the minute hand
    int minute;
    Quadrant quadrant;
};

// A hand exactly on a quarter mark counts in the quarter that ends there; one minute later it
// is in the next.
TEST(HandQuadrant, QuarterMarksAndTheMinuteAfter) {
    const QuadrantCase cases[] = {
        {-1, 0, Quadrant::From12to3},  {-1, 1, Quadrant::From12to3},  {-1, 15, Quadrant::From12to3},
        {-1, 16, Quadrant::From3to6},  {-1, 30, Quadrant::From3to6},  {-1, 31, Quadrant::From6to9},
        {-1, 45, Quadrant::From6to9},  {-1, 46, Quadrant::From9to12}, {-1, 59, Quadrant::From9to12},
        {3, 1, Quadrant::From3to6},    {6, 1, Quadrant::From6to9},    {9, 1, Quadrant::From9to12},
        {15, 1, Quadrant::From3to6},   {18, 1, Quadrant::From6to9},   {21, 1, Quadrant::From9to12},
        {11, 59, Quadrant::From9to12}, {12, 1, Quadrant::From12to3},  {23, 59, Quadrant::From9to12},
    };
    for (const QuadrantCase& c : cases) {
        const float t = c.hour < 0 ? MinuteAngle(c.minute) : HourAngle(c.hour, c.minute);
        EXPECT_EQ(QuadrantOf(t), c.quadrant) << "hour " << c.hour << " minute " << c.minute;
    }
}

TEST(HandQuadrant, MinuteTwentyAndHourAtTenTwentyLieInTwoQuarters) {
    EXPECT_EQ(QuadrantOf(MinuteAngle(20)), Quadrant::From3to6);
    EXPECT_EQ(QuadrantOf(HourAngle(10, 20)), Quadrant::From9to12);
}

TEST(HandQuadrant, MinuteFiftyNineAngle) {
    EXPECT_EQ(MinuteAngle(59), 6.1784601f);
}

// The thresholds are k * 1.570796325 in double precision; a float on either side of each
// must fall on the matching side. A threshold built with 3.14159 instead would misplace the
// floats just below it.
TEST(HandQuadrant, ThresholdsSplitNeighbouringFloats) {
    const Quadrant below[] = {Quadrant::From12to3, Quadrant::From3to6, Quadrant::From6to9,
                              Quadrant::From9to12};
    const Quadrant above[] = {Quadrant::From3to6, Quadrant::From6to9, Quadrant::From9to12,
                              Quadrant::None};
    for (int k = 1; k <= 4; ++k) {
        const double threshold = k * 1.570796325;
        float lo = static_cast<float>(threshold);
        while (static_cast<double>(lo) >= threshold) {
            lo = std::nextafter(lo, 0.0f);
        }
        const float hi = std::nextafter(lo, 10.0f);
        ASSERT_GE(static_cast<double>(hi), threshold);
        EXPECT_EQ(QuadrantOf(lo), below[k - 1]) << "just below threshold " << k;
        EXPECT_EQ(QuadrantOf(hi), above[k - 1]) << "just above threshold " << k;
    }
}

// No minute of the day leaves a hand outside every quarter, and the hour angle always ends
// below one full turn after its single wrap.
TEST(HandQuadrant, EveryTimeOfDayHasAQuarter) {
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            const float t = HourAngle(h, m);
            ASSERT_GE(t, 0.0f) << h << ":" << m;
            ASSERT_LE(static_cast<double>(t), 6.28318) << h << ":" << m;
            ASSERT_NE(QuadrantOf(t), Quadrant::None) << h << ":" << m;
        }
    }
    for (int m = 0; m < 60; ++m) {
        ASSERT_NE(QuadrantOf(MinuteAngle(m)), Quadrant::None) << "minute " << m;
    }
}

struct RotCase {
    int a;
    int b;
    float t;
    int x;
    int y;
};

// Truncation toward zero on both signs, and the sense of the turn (clockwise on screen).
TEST(Rotation, TurnsClockwiseAndTruncatesTowardZero) {
    const float quarter = MinuteAngle(15); // just short of a true quarter turn
    const RotCase cases[] = {
        {0, -40, 0.0f, 0, -40},
        {0, -40, quarter, 39, 0}, // the tip of the minute hand at 3 o'clock: 39.99..., 0.00...
        {-4, 5, quarter, -5, -3}, // -5.000005 -> -5 and -3.999994 -> -3, not -4
        {70, 0, quarter, 0, 69},  // 70 * sin just below 70
        {70, 0, 0.0f, 70, 0},
        {0, 0, 1.0f, 0, 0},
    };
    for (const RotCase& c : cases) {
        EXPECT_EQ(RotX(c.a, c.b, c.t), c.x) << c.a << "," << c.b << " by " << c.t;
        EXPECT_EQ(RotY(c.a, c.b, c.t), c.y) << c.a << "," << c.b << " by " << c.t;
    }
}

} // namespace
