// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "engine/HandGeometry.h"

#include "engine/Float32.h"

#include <cmath>

namespace {

// A full turn with the clock's own pi, not the true one; every table of positions depends on it.
constexpr double kFullTurn = 2 * kPi;
// The quarter marks use a closer pi, so a hand exactly at 3, 6 or 9 falls in the earlier quarter.
constexpr double kQuarterTurn = 1.570796325;

struct Corner {
    int a;
    int b;
};

// Corners in the hand's own frame: the hand points up (negative y) at angle 0.
constexpr std::array<Corner, 4> kMinuteHand{{{-4, 5}, {-4, -40}, {4, -40}, {4, 5}}};
constexpr std::array<Corner, 4> kHourHand{{{-6, 5}, {-6, -20}, {6, -20}, {6, 5}}};

HandOutline Outline(const std::array<Corner, 4>& corners, float t) {
    HandOutline out;
    for (int i = 0; i < 4; ++i) {
        out.x[i] = RotX(corners[i].a, corners[i].b, t) + kFaceCentre;
        out.y[i] = RotY(corners[i].a, corners[i].b, t) + kFaceCentre;
    }
    return out;
}

} // namespace

int RotX(int a, int b, float t) {
    const double angle = t;
    return static_cast<int>(a * std::cos(angle) - b * std::sin(angle));
}

int RotY(int a, int b, float t) {
    const double angle = t;
    return static_cast<int>(a * std::sin(angle) + b * std::cos(angle));
}

float MinuteAngle(int minute) {
    return RoundToFloat(minute * 6 * kPi / 180);
}

float HourAngle(int hour, int minute) {
    float t = RoundToFloat((hour * 30 + minute * 0.5) * kPi / 180);
    // The comparison is made on the rounded float: 12:00 rounds just above a full turn and so
    // wraps to a tiny positive angle rather than to 0.
    if (static_cast<double>(t) > kFullTurn) {
        t = RoundToFloat(t - kFullTurn);
    }
    return t;
}

Quadrant QuadrantOf(float t) {
    const double angle = t;
    if (angle < kQuarterTurn) {
        return Quadrant::From12to3;
    }
    if (angle < 2 * kQuarterTurn) {
        return Quadrant::From3to6;
    }
    if (angle < 3 * kQuarterTurn) {
        return Quadrant::From6to9;
    }
    if (angle < 4 * kQuarterTurn) {
        return Quadrant::From9to12;
    }
    return Quadrant::None;
}

HandOutline MinuteHandOutline(float t) {
    return Outline(kMinuteHand, t);
}

HandOutline HourHandOutline(float t) {
    return Outline(kHourHand, t);
}
