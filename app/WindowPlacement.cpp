// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "app/WindowPlacement.h"

#include <algorithm>

namespace {
// A window saved far out may reach past the end of int: 64 bits hold every sum below.
using Wide = long long;

struct Span {
    Wide from, to; // to is exclusive
};

Wide Overlap(Span a, Span b) {
    return std::max<Wide>(0, std::min(a.to, b.to) - std::max(a.from, b.from));
}

// The empty space between two spans along one axis; 0 when they touch or overlap.
Wide Gap(Span a, Span b) {
    return std::max<Wide>({0, b.from - a.to, a.from - b.to});
}

// The least move that puts `window` inside `monitor`, or its start on the monitor's start
// when it is the larger.
Wide MoveInto(Span window, Span monitor) {
    return std::max(monitor.from, std::min(window.from, monitor.to - (window.to - window.from)));
}

struct Fit {
    double distanceSquared; // a double: a gap of 2^32 squared overflows 64 bits
    Wide overlapArea;
};

bool Nearer(const Fit& a, const Fit& b) {
    if (a.distanceSquared != b.distanceSquared)
        return a.distanceSquared < b.distanceSquared;
    return a.overlapArea > b.overlapArea;
}
} // namespace

TPoint PlaceWithinReach(TPoint place, int width, int height, const std::vector<TRect>& monitors) {
    const Span across{place.X, Wide{place.X} + width};
    const Span down{place.Y, Wide{place.Y} + height};

    const TRect* nearest = nullptr;
    Fit nearestFit{};
    for (const TRect& monitor : monitors) {
        if (monitor.Width() <= 0 || monitor.Height() <= 0)
            continue;
        const Span monitorAcross{monitor.Left, monitor.Right};
        const Span monitorDown{monitor.Top, monitor.Bottom};
        const Wide overlapAcross = Overlap(across, monitorAcross);
        const Wide overlapDown = Overlap(down, monitorDown);
        if (overlapAcross >= kReachablePart && overlapDown >= kReachablePart)
            return place;
        const double gapAcross = static_cast<double>(Gap(across, monitorAcross));
        const double gapDown = static_cast<double>(Gap(down, monitorDown));
        const Fit fit{gapAcross * gapAcross + gapDown * gapDown, overlapAcross * overlapDown};
        if (!nearest || Nearer(fit, nearestFit)) {
            nearest = &monitor;
            nearestFit = fit;
        }
    }
    if (!nearest)
        return place;
    return {static_cast<int>(MoveInto(across, {nearest->Left, nearest->Right})),
            static_cast<int>(MoveInto(down, {nearest->Top, nearest->Bottom}))};
}
