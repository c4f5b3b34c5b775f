// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A clock face of twelve numerals set on a ring, as a description that can be drawn at any
// resolution. Each numeral is placed by the box its ink really covers, its centre on the ring.
#pragma once

#include "framework/components/Types.h"

#include <array>

struct TNumeralNudge {
    int dx = 0; // nudge of the ink centre, pixels
    int dy = 0;
    int letterSpacing = 0; // extra pixels between the two digits of 10, 11, 12
};

struct TNumeralRing {
    int size = 0; // side of the square picture, pixels
    const char* fontFamily = "";
    int fontPixelSize = 0;
    double centreX = 0, centreY = 0;
    double radius = 0; // from the ring's centre to each numeral's ink centre
    TColor ink = clBlack;
    TColor background = clBlack;
    std::array<TNumeralNudge, 13> nudges{}; // indexed by numeral; 0 is unused
};
