// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The clock face: twelve blue serif numerals on a ring over black. face.bmp is this drawn at
// one pixel per pixel (tools/make_face); the clock draws it afresh on finer screens.
#pragma once

#include "framework/drawing/NumeralRing.h"

// The 3 sits one pixel further right than the ring puts it, and the 10 one pixel right so it
// starts in line with the 9. The 11 is set tighter and raised until it meets the 10 and the 12
// without running into them; the 12 is set one pixel tighter so it is no wider than the top of
// the ring allows.
inline constexpr TNumeralRing kFaceDesign{
    .size = 200,
    .fontFamily = "Liberation Serif",
    .fontPixelSize = 26, // digits come out 17 pixels high
    .centreX = 94.0,
    .centreY = 101.0,
    .radius = 36.0,
    .ink = RGBColor(0, 0, 255),
    .background = clBlack,
    .nudges = {{
        {},          // unused
        {},          // 1
        {},          // 2
        {1, 0, 0},   // 3
        {},          // 4
        {},          // 5
        {},          // 6
        {},          // 7
        {},          // 8
        {},          // 9
        {1, 0, 0},   // 10
        {1, -4, -4}, // 11
        {0, 0, -1},  // 12
    }},
};
