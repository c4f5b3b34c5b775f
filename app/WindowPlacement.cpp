// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/WindowPlacement.h"

#include "framework/desktop/Monitors.h"

#include <algorithm>

namespace {
// The least move that puts a window's span inside a monitor's, or its start on the monitor's
// start when it is the larger. 64 bits hold a window far out.
long long MoveInto(long long from, long long length, long long monitorFrom, long long monitorTo) {
    return std::max(monitorFrom, std::min(from, monitorTo - length));
}
} // namespace

TPoint PlaceWithinReach(TPoint place, int width, int height, const std::vector<TRect>& monitors) {
    for (const TRect& monitor : monitors) {
        const TShown shown = ShownOn(monitor, place, width, height);
        if (monitor.Width() > 0 && monitor.Height() > 0 && shown.across >= kReachablePart &&
            shown.down >= kReachablePart)
            return place;
    }
    const TRect* nearest = MonitorOf(place, width, height, monitors);
    if (!nearest)
        return place;
    return {static_cast<int>(MoveInto(place.X, width, nearest->Left, nearest->Right)),
            static_cast<int>(MoveInto(place.Y, height, nearest->Top, nearest->Bottom))};
}
