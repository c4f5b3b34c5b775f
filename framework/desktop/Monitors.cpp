// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/Monitors.h"

#include "framework/components/QtConvert.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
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
} // namespace

std::vector<TRect> MonitorBounds() {
    std::vector<TRect> bounds;
    for (const QScreen* screen : QGuiApplication::screens())
        bounds.push_back(ToTRect(screen->geometry()));
    return bounds;
}

TShown ShownOn(const TRect& monitor, TPoint place, int width, int height) {
    return {Overlap({place.X, Wide{place.X} + width}, {monitor.Left, monitor.Right}),
            Overlap({place.Y, Wide{place.Y} + height}, {monitor.Top, monitor.Bottom})};
}

const TRect* MonitorOf(TPoint place, int width, int height, const std::vector<TRect>& monitors) {
    const TRect* nearest = nullptr;
    double nearestDistance = 0; // a double: a gap of 2^32 squared overflows 64 bits
    Wide nearestArea = 0;
    for (const TRect& monitor : monitors) {
        if (monitor.Width() <= 0 || monitor.Height() <= 0)
            continue;
        const TShown shown = ShownOn(monitor, place, width, height);
        const auto across = static_cast<double>(
            Gap({place.X, Wide{place.X} + width}, {monitor.Left, monitor.Right}));
        const auto down = static_cast<double>(
            Gap({place.Y, Wide{place.Y} + height}, {monitor.Top, monitor.Bottom}));
        const double distance = across * across + down * down;
        const Wide area = shown.across * shown.down;
        if (!nearest || distance < nearestDistance ||
            (distance == nearestDistance && area > nearestArea)) {
            nearest = &monitor;
            nearestDistance = distance;
            nearestArea = area;
        }
    }
    return nearest;
}

void WatchMonitors(QObject* owner, std::function<void()> changed) {
    // A monitor unplugged or rearranged arrives as several signals in a row; the zero-delay
    // timer lets them all land before anyone looks at the new arrangement.
    auto* settle = new QTimer(owner);
    settle->setSingleShot(true);
    settle->setInterval(0);
    QObject::connect(settle, &QTimer::timeout, owner, std::move(changed));
    const auto start = [settle] { settle->start(); };
    const auto watchScreen = [owner, start](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, owner, start);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, owner,
                     [watchScreen, start](QScreen* s) {
                         watchScreen(s);
                         start();
                     });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, owner, start);
}
