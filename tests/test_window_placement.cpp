// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Keeping the window within reach of the mouse: where a 199 x 199 window goes for each
// arrangement of monitors, and the window itself placed at start and saved at exit.
#include "app/WindowPlacement.h"
#include "tests/support/FormFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 199; // the window's width and height

// Two 1280 x 1024 monitors side by side, as one 2560 x 1024 screen split in two.
const TRect kLeftHalf{0, 0, 1280, 1024};
const TRect kRightHalf{1280, 0, 2560, 1024};
// Two monitors with 400 pixels of nothing between them.
const TRect kBeforeGap{0, 0, 1000, 800};
const TRect kAfterGap{1400, 0, 2400, 800};
// A large monitor with a smaller one to its right, top edges aligned.
const TRect kLarge{0, 0, 1920, 1080};
const TRect kSmallBeside{1920, 0, 2944, 768};

struct PlacementRow {
    const char* name;
    TPoint saved;
    std::vector<TRect> monitors;
    TPoint expected;
};

void PrintTo(const PlacementRow& row, std::ostream* os) {
    *os << row.name;
}

class WindowPlacement : public ::testing::TestWithParam<PlacementRow> {};

TEST_P(WindowPlacement, StaysWithinReachOrGoesWhollyOntoTheNearestMonitor) {
    const PlacementRow& row = GetParam();
    const TPoint got = PlaceWithinReach(row.saved, kSide, kSide, row.monitors);
    EXPECT_EQ(got.X, row.expected.X);
    EXPECT_EQ(got.Y, row.expected.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, WindowPlacement,
    ::testing::Values(
        PlacementRow{"WhollyOnStays", {100, 100}, {kLeftHalf, kRightHalf}, {100, 100}},
        PlacementRow{"AcrossTwoMonitorsStays", {1200, 100}, {kLeftHalf, kRightHalf}, {1200, 100}},
        // The threshold: 40 pixels on a monitor stay put, 39 do not, on every edge.
        PlacementRow{"FortyShownAtLeftStays", {-159, 300}, {kLeftHalf}, {-159, 300}},
        PlacementRow{"ThirtyNineShownAtLeftMoves", {-160, 300}, {kLeftHalf}, {0, 300}},
        PlacementRow{"FortyShownAtRightStays", {1240, 300}, {kLeftHalf}, {1240, 300}},
        PlacementRow{"ThirtyNineShownAtRightMoves", {1241, 300}, {kLeftHalf}, {1081, 300}},
        PlacementRow{"FortyShownAtTopStays", {300, -159}, {kLeftHalf}, {300, -159}},
        PlacementRow{"ThirtyNineShownAtTopMoves", {300, -160}, {kLeftHalf}, {300, 0}},
        PlacementRow{"FortyShownAtBottomStays", {300, 984}, {kLeftHalf}, {300, 984}},
        PlacementRow{"ThirtyNineShownAtBottomMoves", {300, 985}, {kLeftHalf}, {300, 825}},
        PlacementRow{"FortyByFortyInACornerStays", {-159, -159}, {kLeftHalf}, {-159, -159}},
        // Forty across is not enough when only 39 show down: the whole window comes in.
        PlacementRow{"FortyByThirtyNineMovesWhole", {-159, -160}, {kLeftHalf}, {0, 0}},
        // Wholly off each side: the least move brings it in, the other coordinate kept.
        PlacementRow{"OffToTheLeft", {-1000, 300}, {kLeftHalf}, {0, 300}},
        PlacementRow{"OffToTheRight", {3000, 300}, {kLeftHalf}, {1081, 300}},
        PlacementRow{"OffAbove", {300, -5000}, {kLeftHalf}, {300, 0}},
        PlacementRow{"OffBelow", {300, 5000}, {kLeftHalf}, {300, 825}},
        PlacementRow{"OffBelowAndRight", {5000, 5000}, {kLeftHalf}, {1081, 825}},
        PlacementRow{"OnAMonitorThatWentAway", {1700, 100}, {kLeftHalf}, {1081, 100}},
        PlacementRow{"RightMonitorStillThere", {1700, 100}, {kLeftHalf, kRightHalf}, {1700, 100}},
        // In a gap the nearer monitor wins, whichever comes first in the list.
        PlacementRow{"InTheGapNearerTheFirst", {1050, 100}, {kBeforeGap, kAfterGap}, {801, 100}},
        PlacementRow{"InTheGapNearerTheSecond", {1180, 100}, {kBeforeGap, kAfterGap}, {1400, 100}},
        PlacementRow{"InTheGapListedTheOtherWay", {1050, 100}, {kAfterGap, kBeforeGap}, {801, 100}},
        // Monitors of different sizes: each one's own edges bound the window.
        PlacementRow{"BelowTheSmallerMonitor", {2500, 900}, {kLarge, kSmallBeside}, {2500, 569}},
        PlacementRow{
            "BelowTheSmallerNearerTheLarger", {2000, 1000}, {kLarge, kSmallBeside}, {1721, 881}},
        // Under two monitors at once, 24 rows shown on each: the one showing more takes it.
        PlacementRow{
            "TooLowOnBothTheLargerPartWins", {1200, 1000}, {kLeftHalf, kRightHalf}, {1280, 825}},
        PlacementRow{"MonitorLeftOfTheOrigin", {-3000, 50}, {{-1280, 0, 0, 1024}}, {-1280, 50}},
        PlacementRow{"MonitorSmallerThanTheWindow", {500, 500}, {{0, 0, 100, 100}}, {0, 0}},
        // Positions at the ends of int, as an edited settings file may hold, reach no overflow.
        PlacementRow{"LargestPosition", {INT_MAX, INT_MAX}, {kLeftHalf}, {1081, 825}},
        PlacementRow{"SmallestPosition", {INT_MIN, INT_MIN}, {kLeftHalf}, {0, 0}},
        PlacementRow{"NoMonitorsKeepsThePlace", {5000, -5000}, {}, {5000, -5000}},
        PlacementRow{"EmptyMonitorIsNoPlace", {5000, 300}, {{0, 0, 0, 0}, kLeftHalf}, {1081, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real window on the test platform's one screen: placed at start, saved as it then is.
struct SavedPlaceRow {
    const char* name;
    int savedLeft, savedTop;
    bool staysAsSaved;
};

void PrintTo(const SavedPlaceRow& row, std::ostream* os) {
    *os << row.name;
}

class SavedPlace : public FormFixture, public ::testing::WithParamInterface<SavedPlaceRow> {};

TEST_P(SavedPlace, OpensWithinReachAndSavesWhereItOpened) {
    const SavedPlaceRow& row = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WriteSettingsFile(row.savedTop, row.savedLeft, 1, 0, 1);
    const TForm1* form = CreateWindow();
    const int left = form->Left, top = form->Top;
    if (row.staysAsSaved) {
        EXPECT_EQ(left, row.savedLeft);
        EXPECT_EQ(top, row.savedTop);
    } else {
        EXPECT_GE(left, screen.left());
        EXPECT_LE(left + kSide, screen.right() + 1);
        EXPECT_GE(top, screen.top());
        EXPECT_LE(top + kSide, screen.bottom() + 1);
    }
    CloseApplication();
    EXPECT_EQ(ReadFile("td.ini"),
              std::to_string(top) + " " + std::to_string(left) + " 1 0 1\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Start, SavedPlace,
                         ::testing::Values(SavedPlaceRow{"OnTheScreen", 100, 100, true},
                                           SavedPlaceRow{"PartlyOffTheLeft", -150, 100, true},
                                           SavedPlaceRow{"FarRight", 5000, 100, false},
                                           SavedPlaceRow{"AboveAndLeft", -400, -400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
