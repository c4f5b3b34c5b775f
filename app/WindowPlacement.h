// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Keeping the window where the mouse can reach it: a plain function of rectangles, so that
// every arrangement of monitors can be tried without a window system.
#pragma once

#include "framework/components/Types.h"

#include <vector>

// A part this large each way, on one monitor, is enough to grab the window and open its menu.
constexpr int kReachablePart = 40;

// Where a window of width x height whose top-left corner is at `place` should be. A window
// with a kReachablePart x kReachablePart part on some monitor stays at `place`. Any other
// goes wholly onto the nearest monitor: the one at the least straight-line distance from the
// window's rectangle (0 when they overlap), the larger overlap deciding between equals, then
// the earlier monitor. It moves as little as it must to lie inside that monitor; on a monitor
// smaller than the window its top-left corner lies on the monitor's. With no monitors to go
// by, `place` is kept.
TPoint PlaceWithinReach(TPoint place, int width, int height, const std::vector<TRect>& monitors);
