// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/desktop/Monitors.h"

#include "framework/components/QtConvert.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

std::vector<TRect> MonitorBounds() {
    std::vector<TRect> bounds;
    for (const QScreen* screen : QGuiApplication::screens())
        bounds.push_back(ToTRect(screen->geometry()));
    return bounds;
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
