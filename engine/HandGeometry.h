// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Pure geometry of the two hands: angles, the quarter a hand lies in, and its corners.
// Angles are radians clockwise from twelve o'clock, held as 32-bit floats; picture y grows
// downwards and the pivot of both hands is (100, 100).
#pragma once

#include <array>

constexpr int kFaceCentre = 100;
// The clock's own pi: every angle, the hands' and the second label's, is built with it.
constexpr double kPi = 3.14159;

// Turns (a, b) about the origin by t, clockwise on the screen. Everything is done in double
// precision; only the final truncation toward zero makes an integer.
int RotX(int a, int b, float t);
int RotY(int a, int b, float t);

// The angle of the minute hand for minute 0..59.
float MinuteAngle(int minute);

// The angle of the hour hand for hour 0..23 and minute 0..59, wrapped once below 6.28318.
float HourAngle(int hour, int minute);

// Which quarter of the dial an angle lies in. An angle on a boundary belongs to the later quarter.
enum class Quadrant { None, From12to3, From3to6, From6to9, From9to12 };
Quadrant QuadrantOf(float t);

// A hand's four corners on the picture, in drawing order (1, 2, 3, 4, then back to 1).
struct HandOutline {
    std::array<int, 4> x{};
    std::array<int, 4> y{};
};

HandOutline MinuteHandOutline(float t);
HandOutline HourHandOutline(float t);
