// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The monitors of the desktop, as the window system reports them: on X11 every RandR monitor,
// an output's own as well as one made with `xrandr --setmonitor`.
#pragma once

#include "framework/components/Types.h"

#include <functional>
#include <vector>

class QObject;

// Each monitor's rectangle in screen pixels, panels included.
std::vector<TRect> MonitorBounds();

// How much of a box of width x height at `place` a monitor shows, across and down; 0 where they
// do not overlap. 64 bits hold a box far out.
struct TShown {
    long long across, down;
};
TShown ShownOn(const TRect& monitor, TPoint place, int width, int height);

// The monitor a box is on: the one at the least straight-line distance from it (0 when they
// overlap), the larger overlap deciding between equals, then the earlier monitor. Monitors of
// no size are passed over; null when none is left. Plain C++, for the program's own code too.
const TRect* MonitorOf(TPoint place, int width, int height, const std::vector<TRect>& monitors);

// Layer-internal: calls `changed` once the event loop is free after monitors were added,
// removed, moved or resized, once for all the changes that came together. Stops when `owner`
// goes.
void WatchMonitors(QObject* owner, std::function<void()> changed);
